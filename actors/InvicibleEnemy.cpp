#include "actors/InvicibleEnemy.h"

#include "actors/EnemyTables.h"

InvicibleEnemy* InvicibleEnemy::createActor(const std::string& frame) {
    const EnemySpec& spec = EnemyTables::invicible();
    return setUpActor(new InvicibleEnemy(), spec.kind, frame, &spec.anims);
}

void InvicibleEnemy::Hit() {}
