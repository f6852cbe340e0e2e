#include "services/LocalizedString.h"

#include "engine/core/Log.h"
#include "engine/system/Device.h"
#include "engine/system/FileUtils.h"
#include "engine/system/UserDefault.h"
#include "services/Language.h"
#include "services/LanguageFile.h"
#include "services/SavedKeys.h"
#include "services/Utils.h"

#include <map>
#include <set>
#include <string>

namespace {

// A shipped language file is about 10 KB; anything this large is not one of ours.
constexpr size_t kMaxLanguageFileBytes = 1024 * 1024;

// Loaded as soon as it holds one entry; a file with nothing usable is read again next time.
std::map<std::string, std::string> gCache;
// The English texts, loaded only while the file in use is damaged: keys it lacks show these.
std::map<std::string, std::string> gFallback;
// Files already reported, so a file read again is not reported on every lookup.
std::set<std::string> gReported;

void reportOnce(const char* file, const std::string& what) {
    if (gReported.insert(file).second) {
        engine::logWarning("language file %s %s", file, what.c_str());
    }
}

int chosenLanguage() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const int device = engine::Device::getLanguageNumber();
    const int saved =
        store->getIntegerForKey(SavedKeys::SAVED_LANGUAGE, SavedKeys::DEFAULT_LANGUAGE);
    if (saved != SavedKeys::DEFAULT_LANGUAGE) {
        return saved;
    }
    store->setIntegerForKey(SavedKeys::SAVED_LANGUAGE, device);
    store->flush();
    return device;
}

// The file's entries, and why it is damaged (empty when sound). A missing file has no entries
// and is not damaged: its keys show themselves.
struct LoadedFile {
    std::map<std::string, std::string> entries;
    std::string damage;
};

LoadedFile readLanguageFile(const char* file) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(file);
    if (path.empty()) {
        reportOnce(file, "not found; texts show their keys");
        return {};
    }
    if (files->getFileSize(path) > static_cast<int64_t>(kMaxLanguageFileBytes)) {
        return {{}, "is larger than " + std::to_string(kMaxLanguageFileBytes) + " bytes"};
    }
    const std::string text = files->getStringFromFile(path);
    LanguageFile::Result result = LanguageFile::parse(text);
    std::string damage = LanguageFile::damage(text, result);
    if (!damage.empty()) {
        result = LanguageFile::parse(LanguageFile::soundLines(text));
    }
    return {std::move(result.entries), std::move(damage)};
}

void loadLanguageFile(const Language& language) {
    LoadedFile loaded = readLanguageFile(language.file);
    gCache = std::move(loaded.entries);
    gFallback.clear();
    if (loaded.damage.empty()) {
        return;
    }
    const Language& english = Languages::forNumber(Languages::kEnglish);
    if (language.number == english.number) {
        reportOnce(language.file, "is damaged (" + loaded.damage +
                                      "); texts it lacks show "
                                      "their keys");
        return;
    }
    reportOnce(language.file,
               "is damaged (" + loaded.damage + "); texts it lacks are shown in English");
    gFallback = readLanguageFile(english.file).entries;
}

} // namespace

const char* LocalizedString(const char* key) {
    if (key == nullptr) {
        return "";
    }
    const Language& language = Languages::forNumber(chosenLanguage());
    Utils::sharedUtils()->languageCode = language.code;
    if (gCache.empty()) {
        loadLanguageFile(language);
    }
    for (const auto* texts : {&gCache, &gFallback}) {
        const auto it = texts->find(key);
        if (it != texts->end() && !it->second.empty()) {
            return it->second.c_str();
        }
    }
    return key;
}

const char* LocalizedString(const char* key, const char* /*comment*/) {
    return LocalizedString(key);
}

void ForceLanguage(int number) {
    gCache.clear();
    gFallback.clear();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(SavedKeys::SAVED_LANGUAGE, number);
    store->flush();
}

bool ForceLanguageCode(const std::string& code) {
    const Language* language = Languages::forCode(code);
    if (language == nullptr) {
        engine::logWarning("--lang %s: not a language of the game (en, fr, it, de, es, ru, pt, "
                           "ar); keeping the language in use",
                           code.c_str());
        return false;
    }
    ForceLanguage(language->number);
    return true;
}

void ClearLocalizedCache() {
    gCache.clear();
    gFallback.clear();
    gReported.clear();
}
