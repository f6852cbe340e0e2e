#include "actors/WyssaEnemy.h"

#include "actors/EnemyTables.h"

WyssaEnemy* WyssaEnemy::createActor(const std::string& frame) {
    const EnemySpec& spec = EnemyTables::wyssa();
    return setUpActor(new WyssaEnemy(), spec.kind, frame, &spec.anims);
}

void WyssaEnemy::Hit() {}
