#include "actors/HarrekEnemy.h"

#include "actors/EnemyTables.h"

HarrekEnemy* HarrekEnemy::createActor(const std::string& frame) {
    const EnemySpec& spec = EnemyTables::harrek();
    return setUpActor(new HarrekEnemy(), spec.kind, frame, &spec.anims);
}

void HarrekEnemy::Hit() {}
