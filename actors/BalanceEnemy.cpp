/*
 * Passes a new BalanceEnemy with the balance table's kind and rows to setUpActor.
 */
#include "actors/BalanceEnemy.h"

#include "actors/EnemyTables.h"

BalanceEnemy* BalanceEnemy::createActor(const std::string& frame) {
    const EnemyTable& table = EnemyTables::balance();
    return setUpActor(new BalanceEnemy(), table.kind, frame, &table.anims);
}

void BalanceEnemy::Hit() {}
