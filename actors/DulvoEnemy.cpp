/*
 * Passes a new DulvoEnemy with the dulvo table's kind and rows to setUpActor.
 */
#include "actors/DulvoEnemy.h"

#include "actors/EnemyTables.h"

DulvoEnemy* DulvoEnemy::createActor(const std::string& frame) {
    const EnemyTable& table = EnemyTables::dulvo();
    return setUpActor(new DulvoEnemy(), table.kind, frame, &table.anims);
}

void DulvoEnemy::Hit() {}
