/*
 * Compiles the level sources of a folder, collects the record types each one holds and works out
 * which known types and enemy classes no level uses. ofFolder gathers the files and their types
 * and passes them to of, which compares them with the two tables of known types and enemy classes;
 * report turns the result into text. Sources that fail to compile end up in errors and count
 * towards no level's use, so a type found only in such a source is also listed as unused.
 */
#include "tools/levelc/LevelCoverage.h"

#include "levelformat/LevelSource.h"

#include <algorithm>
#include <filesystem>

namespace {

// The names are views of string literals, which live as long as the program, so enemyClassOf and
// unusedEnemies can hand them on without copying.
struct EnemyClass {
    int type;
    std::string_view name;
};

// The classes level records place, by the record that places them.
constexpr EnemyClass kEnemyClasses[] = {
    {RecordType::EnemyFrog, "FrogEnemy"},    {RecordType::EnemyGoose, "GooseEnemy"},
    {RecordType::EnemyPomfo, "PomfoEnemy"},  {RecordType::EnemyTuffle, "TuffleEnemy"},
    {RecordType::BossHarrek, "HarrekEnemy"}, {RecordType::EnemyPoliceman, "PolicemanEnemy"},
    {RecordType::EnemyWyssa, "WyssaEnemy"},  {RecordType::EnemyBalance, "BalanceEnemy"},
    {RecordType::BossMebbin, "MebbinEnemy"}, {RecordType::EnemyKorrel, "KorrelEnemy"},
    {RecordType::EnemyDulvo, "DulvoEnemy"},  {RecordType::EnemyPlinna, "PlinnaEnemy"},
    {RecordType::BossBrakk, "BrakkEnemy"},   {RecordType::StampingBall, "StumpingEnemy"},
};

// levelNN.tmx, any number of digits.
bool isLevelSource(const std::string& name) {
    constexpr std::string_view kPrefix = "level";
    constexpr std::string_view kSuffix = ".tmx";
    // The <= demands at least one digit: "level.tmx" has 9 characters, exactly prefix plus suffix,
    // and is refused, while "level7.tmx" has 10 and goes on. It also keeps the length computed
    // below from wrapping under zero.
    if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) ||
        !name.ends_with(kSuffix)) {
        return false;
    }
    // For "level12.tmx" this takes 11 - 5 - 4 = 2 characters from position 5, giving "12".
    const auto digits = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A type without a name is shown by its number, so the report still tells it apart.
std::string typeName(int type) {
    const auto name = RecordType::nameOf(type);
    return name.empty() ? std::to_string(type) : std::string(name);
}

} // namespace

std::string_view enemyClassOf(int type) {
    for (const auto& c : kEnemyClasses) {
        if (c.type == type) {
            return c.name;
        }
    }
    return {};
}

// Merges the types of all levels into one set, then walks the tables, so the unused lists keep
// table order. A type that is missing from kNames can appear under a level but not among the
// unused ones. errors stays empty here.
LevelCoverage LevelCoverage::of(std::vector<LevelUse> levels) {
    LevelCoverage coverage;
    std::set<int> used;
    for (const auto& level : levels) {
        used.insert(level.types.begin(), level.types.end());
    }
    for (const auto& n : RecordType::kNames) {
        if (!used.count(n.type)) {
            coverage.unusedTypes.push_back(n.type);
        }
    }
    for (const auto& c : kEnemyClasses) {
        if (!used.count(c.type)) {
            coverage.unusedEnemies.push_back(c.name);
        }
    }
    // Moved last, because the loop above still reads levels.
    coverage.levels = std::move(levels);
    return coverage;
}

LevelCoverage LevelCoverage::ofFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<fs::path> sources;
    std::error_code ec;
    // If the folder cannot be opened, this constructor sets ec and yields the end iterator instead
    // of throwing; the loop then runs zero times and the reason is added to errors below.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && isLevelSource(entry.path().filename().string())) {
            sources.push_back(entry.path());
        }
    }
    // Directory order is unspecified, so sorting makes the report repeatable. The order is by
    // text, not by number: level10.tmx comes before level2.tmx.
    std::sort(sources.begin(), sources.end());
    std::vector<LevelUse> levels;
    std::vector<std::string> errors;
    if (ec) {
        errors.push_back(folder + ": " + ec.message());
    }
    for (const auto& path : sources) {
        const auto result = LevelSource::compileFile(path.string());
        if (!result.ok()) {
            errors.push_back(result.error);
            continue;
        }
        LevelUse use{path.filename().string(), {}};
        for (const auto& r : result.records) {
            // The set drops repeats and keeps the types in ascending order, which is the order
            // report prints them in.
            use.types.insert(r.type);
        }
        levels.push_back(std::move(use));
    }
    LevelCoverage coverage = of(std::move(levels));
    // Assigned after of, which returns a coverage with no errors.
    coverage.errors = std::move(errors);
    return coverage;
}

// Each level gives its name and two indented lines. The enemy names are collected during the pass
// over the record types and added once that line is complete.
std::string LevelCoverage::report() const {
    std::string out;
    for (const auto& level : levels) {
        out.append(level.level).append("\n  records:");
        std::string enemies;
        for (int type : level.types) {
            out.append(" ").append(typeName(type));
            if (const auto name = enemyClassOf(type); !name.empty()) {
                enemies.append(" ").append(name);
            }
        }
        // Each collected name starts with a space, so the placeholder " none" carries one as well.
        out.append("\n  enemies:").append(enemies.empty() ? std::string(" none") : enemies);
        out.append("\n");
    }
    out += "record types no level uses:";
    for (int type : unusedTypes) {
        out.append(" ").append(typeName(type));
    }
    out += unusedTypes.empty() ? " none\n" : "\n";
    out += "enemy classes no level uses:";
    for (auto name : unusedEnemies) {
        out.append(" ").append(name);
    }
    out += unusedEnemies.empty() ? " none\n" : "\n";
    for (const auto& e : errors) {
        out.append("error: ").append(e).append("\n");
    }
    return out;
}
