/*
 * Passes a new HarrekEnemy with the harrek table's kind and rows to setUpActor.
 */
#include "actors/HarrekEnemy.h"

#include "actors/EnemyTables.h"

HarrekEnemy* HarrekEnemy::createActor(const std::string& frame) {
    const EnemyTable& table = EnemyTables::harrek();
    return setUpActor(new HarrekEnemy(), table.kind, frame, &table.anims);
}

void HarrekEnemy::Hit() {}
