/*
 * Hands the strong table's kind and animations to a new actor; hits change nothing.
 */
#include "actors/StrongEnemy.h"

#include "actors/EnemyTables.h"

StrongEnemy* StrongEnemy::createActor(const std::string& frame) {
    const EnemyTable& table = EnemyTables::strong();
    return setUpActor(new StrongEnemy(), table.kind, frame, &table.anims);
}

void StrongEnemy::Hit() {}
