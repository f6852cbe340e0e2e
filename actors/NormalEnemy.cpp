#include "actors/NormalEnemy.h"

#include "actors/EnemyTables.h"

NormalEnemy* NormalEnemy::createActor(const std::string& frame) {
    const EnemySpec& spec = EnemyTables::normal();
    return setUpActor(new NormalEnemy(), spec.kind, frame, &spec.anims);
}

void NormalEnemy::Hit() {}
