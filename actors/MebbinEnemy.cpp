/*
 * Takes kind and animations from the mebbin table to build its enemy; hits change nothing.
 */
#include "actors/MebbinEnemy.h"

#include "actors/EnemyTables.h"

MebbinEnemy* MebbinEnemy::createActor(const std::string& frame) {
    const EnemyTable& table = EnemyTables::mebbin();
    return setUpActor(new MebbinEnemy(), table.kind, frame, &table.anims);
}

void MebbinEnemy::Hit() {}
