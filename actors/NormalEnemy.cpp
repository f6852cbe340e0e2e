/*
 * Pairs a new actor with the kind and animations of the normal table; hits change nothing.
 */
#include "actors/NormalEnemy.h"

#include "actors/EnemyTables.h"

NormalEnemy* NormalEnemy::createActor(const std::string& frame) {
    const EnemyTable& table = EnemyTables::normal();
    return setUpActor(new NormalEnemy(), table.kind, frame, &table.anims);
}

void NormalEnemy::Hit() {}
