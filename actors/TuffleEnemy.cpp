/*
 * Sets up an actor with the tuffle table's kind and animations; hits change nothing.
 */
#include "actors/TuffleEnemy.h"

#include "actors/EnemyTables.h"

TuffleEnemy* TuffleEnemy::createActor(const std::string& frame) {
    const EnemyTable& table = EnemyTables::tuffle();
    return setUpActor(new TuffleEnemy(), table.kind, frame, &table.anims);
}

void TuffleEnemy::Hit() {}
