#include "engine/application.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/call_record.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/registry.h"

namespace engine {
namespace {
Application* gApp = nullptr;
GLContextAttrs gAttrs;
std::string gLanguage = "en";
std::string gVersion = "1.2.59";
std::vector<std::string> gURLs;

// Every panel frees what it built when it closes, and the next one builds as much again. The
// allocator's defaults hand freed memory back to the system at once and take fresh mappings for
// big blocks, so each opening of a big account's panel paid for faulting its memory in again.
// Kept instead: up to 64 MB of freed memory, blocks under 32 MB from the heap.
bool keepFreedMemory() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
#endif
    return true;
}
}  // namespace

Application::Application() {
    static const bool tuned = keepFreedMemory();
    (void)tuned;
    gApp = this;
}

Application::~Application() {
    if (gApp == this) gApp = nullptr;
}

void Application::setAnimationInterval(float interval) {
    Director::getInstance()->setAnimationInterval(interval);
}

Application* Application::getInstance() {
    return gApp;
}
void Application::setGLContextAttrs(const GLContextAttrs& a) {
    gAttrs = a;
}
const GLContextAttrs& Application::getGLContextAttrs() {
    return gAttrs;
}
LanguageType Application::getCurrentLanguage() const {
    static const struct {
        const char* code;
        LanguageType type;
    } kLanguages[] = {
        {"en", LanguageType::English},   {"zh", LanguageType::Chinese},   {"fr", LanguageType::French},
        {"it", LanguageType::Italian},   {"de", LanguageType::German},    {"es", LanguageType::Spanish},
        {"nl", LanguageType::Dutch},     {"ru", LanguageType::Russian},   {"ko", LanguageType::Korean},
        {"ja", LanguageType::Japanese},  {"hu", LanguageType::Hungarian}, {"pt", LanguageType::Portuguese},
        {"ar", LanguageType::Arabic},    {"nb", LanguageType::Norwegian}, {"pl", LanguageType::Polish},
        {"tr", LanguageType::Turkish},   {"uk", LanguageType::Ukrainian}, {"ro", LanguageType::Romanian},
        {"bg", LanguageType::Bulgarian},
    };
    std::string code = getCurrentLanguageCode();
    for (const auto& l : kLanguages)
        if (code == l.code) return l.type;
    return LanguageType::Other;
}

std::string Application::getCurrentLanguageCode() const {
    return gLanguage;
}
std::string Application::getVersion() const {
    return gVersion;
}
bool Application::openURL(const std::string& url) {
    // The list belongs to a run: the first URL after a restart signs up to be forgotten at the next.
    if (gURLs.empty()) Registry::add("Application.openedURLs", [] { gURLs.clear(); });
    gURLs.push_back(url);
    CallRecord::add("Application", "Application.openURL " + url);
    log("openURL %s", url.c_str());
    return true;
}
const std::vector<std::string>& Application::openedURLs() {
    return gURLs;
}
void Application::clearOpenedURLs() {
    gURLs.clear();
}
void Application::setLanguageCode(const std::string& code) {
    gLanguage = code;
}
void Application::setVersion(const std::string& version) {
    gVersion = version;
}

}  // namespace engine
