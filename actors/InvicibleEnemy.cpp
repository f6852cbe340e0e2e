/*
 * Passes a new InvicibleEnemy with the invicible table's kind, 3, and rows to setUpActor.
 */
#include "actors/InvicibleEnemy.h"

#include "actors/EnemyTables.h"

InvicibleEnemy* InvicibleEnemy::createActor(const std::string& frame) {
    const EnemyTable& table = EnemyTables::invicible();
    return setUpActor(new InvicibleEnemy(), table.kind, frame, &table.anims);
}

void InvicibleEnemy::Hit() {}
