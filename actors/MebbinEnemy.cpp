#include "actors/MebbinEnemy.h"

#include "actors/EnemyTables.h"

MebbinEnemy* MebbinEnemy::createActor(const std::string& frame) {
    const EnemySpec& spec = EnemyTables::mebbin();
    return setUpActor(new MebbinEnemy(), spec.kind, frame, &spec.anims);
}

void MebbinEnemy::Hit() {}
