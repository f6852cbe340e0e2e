#include "actors/BalanceEnemy.h"

#include "actors/EnemyTables.h"

BalanceEnemy* BalanceEnemy::createActor(const std::string& frame) {
    const EnemySpec& spec = EnemyTables::balance();
    return setUpActor(new BalanceEnemy(), spec.kind, frame, &spec.anims);
}

void BalanceEnemy::Hit() {}
