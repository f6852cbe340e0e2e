#include "actors/GooseEnemy.h"

#include "actors/EnemyTables.h"

GooseEnemy* GooseEnemy::createActor(const std::string& frame) {
    const EnemySpec& spec = EnemyTables::goose();
    return setUpActor(new GooseEnemy(), spec.kind, frame, &spec.anims);
}

void GooseEnemy::Hit() {}
