/*
 * Passes a new BrakkEnemy with the brakk table's kind and rows to setUpActor.
 */
#include "actors/BrakkEnemy.h"

#include "actors/EnemyTables.h"

BrakkEnemy* BrakkEnemy::createActor(const std::string& frame) {
    const EnemyTable& table = EnemyTables::brakk();
    return setUpActor(new BrakkEnemy(), table.kind, frame, &table.anims);
}

void BrakkEnemy::Hit() {}
