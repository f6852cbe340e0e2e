#include "actors/StrongEnemy.h"

#include "actors/EnemyTables.h"

StrongEnemy* StrongEnemy::createActor(const std::string& frame) {
    const EnemySpec& spec = EnemyTables::strong();
    return setUpActor(new StrongEnemy(), spec.kind, frame, &spec.anims);
}

void StrongEnemy::Hit() {}
