/*
 * Makes an actor that uses the wyssa table's kind and animations; hits change nothing.
 */
#include "actors/WyssaEnemy.h"

#include "actors/EnemyTables.h"

WyssaEnemy* WyssaEnemy::createActor(const std::string& frame) {
    const EnemyTable& table = EnemyTables::wyssa();
    return setUpActor(new WyssaEnemy(), table.kind, frame, &table.anims);
}

void WyssaEnemy::Hit() {}
