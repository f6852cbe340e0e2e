#include "actors/PlinnaEnemy.h"

#include "actors/EnemyTables.h"

PlinnaEnemy* PlinnaEnemy::createActor(const std::string& frame) {
    const EnemySpec& spec = EnemyTables::plinna();
    return setUpActor(new PlinnaEnemy(), spec.kind, frame, &spec.anims);
}

void PlinnaEnemy::Hit() {}
