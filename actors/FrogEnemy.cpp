/*
 * Passes a new FrogEnemy with the frog table's kind and rows to setUpActor.
 */
#include "actors/FrogEnemy.h"

#include "actors/EnemyTables.h"

FrogEnemy* FrogEnemy::createActor(const std::string& frame) {
    const EnemyTable& table = EnemyTables::frog();
    return setUpActor(new FrogEnemy(), table.kind, frame, &table.anims);
}

void FrogEnemy::Hit() {}
