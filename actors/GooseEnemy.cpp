/*
 * Passes a new GooseEnemy with the goose table's kind and rows to setUpActor.
 */
#include "actors/GooseEnemy.h"

#include "actors/EnemyTables.h"

GooseEnemy* GooseEnemy::createActor(const std::string& frame) {
    const EnemyTable& table = EnemyTables::goose();
    return setUpActor(new GooseEnemy(), table.kind, frame, &table.anims);
}

void GooseEnemy::Hit() {}
