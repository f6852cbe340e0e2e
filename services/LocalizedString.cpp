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
#include <string>

namespace {

// Loaded as soon as it holds one entry; a file with nothing usable is read again next time.
std::map<std::string, std::string> gCache;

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

void loadLanguageFile(const char* file) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(file);
    if (path.empty()) {
        engine::log("language file %s not found; texts show their keys", file);
        return;
    }
    LanguageFile::Result result = LanguageFile::parse(files->getStringFromFile(path));
    if (!result.error.empty()) {
        engine::log("language file %s: %s", file, result.error.c_str());
    }
    gCache = std::move(result.entries);
}

} // namespace

const char* LocalizedString(const char* key) {
    if (key == nullptr) {
        return "";
    }
    const Language& language = Languages::forNumber(chosenLanguage());
    Utils::sharedUtils()->languageCode = language.code;
    if (gCache.empty()) {
        loadLanguageFile(language.file);
    }
    const auto it = gCache.find(key);
    if (it == gCache.end() || it->second.empty()) {
        return key;
    }
    return it->second.c_str();
}

const char* LocalizedString(const char* key, const char* /*comment*/) {
    return LocalizedString(key);
}

void ForceLanguage(int number) {
    gCache.clear();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(SavedKeys::SAVED_LANGUAGE, number);
    store->flush();
}

void ClearLocalizedCache() {
    gCache.clear();
}
