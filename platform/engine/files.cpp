/*
 * Finds, reads, replaces and removes files by path. Relative names go through fullPathForFilename,
 * which tries the search folders in order under mutex_, and the read calls load the file it finds
 * whole into memory; calls that alter the disk take full paths and do not consult the search
 * folders. The write calls end in writeAtomically, which fills a temporary file, syncs it if
 * asked, renames it over the target and counts the write. Failures come back as false, -1 or an
 * empty result. Search folders must be set before a relative name can be found, while the sync and
 * write counts are process-wide.
 */
#include "engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>

#include "engine/log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// Relaxed ordering is enough, since the counter guards no other data.
std::atomic<int64_t> gSyncs{0};
std::mutex gWritesMutex;
// Guarded by gWritesMutex. Keyed by the bare name, so /a/x.json and /b/x.json share one count.
std::map<std::string, int64_t> gWrites;  // by file name

// Counts the attempt before its outcome is known, so a failed sync is counted too.
int syncCounted(int fd) {
    gSyncs.fetch_add(1, std::memory_order_relaxed);
    return ::fsync(fd);
}

// Lets callers join folder and name by plain concatenation: "assets" becomes "assets/". An empty
// string stays empty, since a lone "/" would mean the root.
std::string withTrailingSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

// A relative name that climbs out of its folder is refused outright rather than normalised:
// no asset of ours is named that way, so such a name can only come from bad or hostile data.
bool hasParentComponent(const std::string& name) {
    if (name.find("..") == std::string::npos) return false;  // nearly every name
    size_t start = 0;
    // Compares whole components, so "a/.." is caught at its second one while "a..b.png" passes.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

bool refused(const std::string& name, const char* kind) {
    if (!hasParentComponent(name)) return false;
    log("FileUtils: refused %s name with '..': %s", kind, name.c_str());
    return true;
}

// Calls that change the disk take full paths: a relative one would land wherever the process
// happens to run.
bool isFullPathFor(const char* caller, const std::string& path) {
    if (FileUtils::isAbsolutePath(path)) return true;
    log("FileUtils: %s needs a full path: %s", caller, path.c_str());
    return false;
}

// Builds its own string instead of using strerror, whose buffer may be shared between threads.
std::string errnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// A plain stat: the assets are looked up thousands of times while an island is built.
bool isRegularFile(const std::string& path) {
    // stat follows symbolic links, so a link to a regular file counts as one.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Serves both std::vector<unsigned char> and std::string. A failed open leaves out untouched and a
// failed read leaves it empty, so callers pass in an empty container.
template <class Container>
bool readWhole(const std::string& fullPath, Container& out) {
    // With the plain calls, straight into the container, sized once from the file's length (a
    // file that grows while it is read is read on to its end): a stream, or a copy through a
    // buffer, cost more than the read for the hundreds of small files a big island reads.
    const int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        log("FileUtils: cannot open %s: %s", fullPath.c_str(), errnoText(errno).c_str());
        return false;
    }
    out.clear();
    struct stat info {};
    // A length of 0 or a failed fstat is no error: the loop below still reads whatever is there.
    // For a 1000-byte file the buffer is 1001 bytes, the first read can take 1000, the next gets 0
    // and the buffer is cut back to 1000.
    const size_t expected =
        ::fstat(fd, &info) == 0 && info.st_size > 0 ? static_cast<size_t>(info.st_size) : 0;
    // One byte more than the length, so that the second read finds the end at once.
    out.resize(expected + 1);
    size_t read = 0;
    bool ok = true;
    for (;;) {
        // A full buffer must grow before the next read: asking for 0 bytes returns 0, which would
        // pass for the end of the file.
        if (read == out.size()) out.resize(out.size() + 64 * 1024);
        const ssize_t n = ::read(fd, out.data() + read, out.size() - read);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        read += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(read);
    if (!ok) {
        log("FileUtils: cannot read %s", fullPath.c_str());
        out.clear();
    }
    return ok;
}

// write may accept fewer bytes than asked, so this goes on from where it stopped. On false, errno
// still holds the cause for the caller.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes a rename durable too; a folder that cannot be opened or synced costs only that.
void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    syncCounted(fd);
    ::close(fd);
}

}  // namespace

// The function-local static is built once, on the first call, even if several threads arrive
// together.
FileUtils* FileUtils::getInstance() {
    static Singleton<FileUtils> instance("FileUtils");
    return instance.get();
}

// Replaces the whole list. Empty entries are dropped, because an empty folder would turn a
// relative name into one looked up in the working directory.
void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard lock(mutex_);
    searchPaths_.clear();
    for (const auto& p : paths)
        if (!p.empty()) searchPaths_.push_back(withTrailingSlash(p));
}

// With front set, the new folder is tried before those already listed, so its files hide others of
// the same name. Duplicates are kept.
void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (path.empty()) return;
    std::lock_guard lock(mutex_);
    auto dir = withTrailingSlash(path);
    if (front)
        searchPaths_.insert(searchPaths_.begin(), dir);
    else
        searchPaths_.push_back(dir);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard lock(mutex_);
    return searchPaths_;
}

void FileUtils::setWritablePath(const std::string& dir) {
    std::lock_guard lock(mutex_);
    writablePath_ = withTrailingSlash(dir);
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard lock(mutex_);
    return writablePath_;
}

bool FileUtils::isAbsolutePath(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

// An absolute path comes back without any check that it exists, so callers that need a real file
// test it themselves. mutex_ stays held during the lookups, which keeps the list from changing
// under the loop.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return "";
    if (isAbsolutePath(filename)) return filename;
    if (refused(filename, "file")) return "";
    std::lock_guard lock(mutex_);
    std::string candidate;
    size_t longest = 0;
    for (const auto& dir : searchPaths_)
        longest = std::max(longest, dir.size());
    // Room for the longest folder plus the name, so that one buffer serves all the candidates
    // without growing.
    candidate.reserve(longest + filename.size());
    for (const auto& dir : searchPaths_) {
        candidate.assign(dir).append(filename);
        if (isRegularFile(candidate)) return candidate;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& filename) const {
    // Tested here because fullPathForFilename would return an absolute path even when nothing is
    // there.
    if (isAbsolutePath(filename)) return isRegularFile(filename);
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    if (path.empty()) return false;
    std::error_code ec;
    if (isAbsolutePath(path)) return fs::is_directory(path, ec);
    if (refused(path, "directory")) return false;
    // Works on a copy of the list, so mutex_ is not held while the disk is asked.
    for (const auto& dir : getSearchPaths())
        if (fs::is_directory(dir + path, ec)) return true;
    return false;
}

bool FileUtils::createDirectory(const std::string& fullPath) {
    if (!isFullPathFor("createDirectory", fullPath)) return false;
    std::error_code ec;
    // Its return value is no use here: it is also false when the directory already exists, which
    // counts as success.
    fs::create_directories(fullPath, ec);
    // Its own error code: the question whether it is there must not overwrite why it was not made.
    std::error_code there;
    if (fs::is_directory(fullPath, there)) return true;
    log("FileUtils: cannot create directory %s: %s", fullPath.c_str(),
        ec ? ec.message().c_str() : "a file is in the way");
    return false;
}

bool FileUtils::removeFile(const std::string& fullPath) {
    if (!isFullPathFor("removeFile", fullPath)) return false;
    std::error_code ec;
    // fs::remove would also delete an empty directory, so directories are turned away first.
    if (fs::is_directory(fullPath, ec)) {
        log("FileUtils: removeFile: %s is a directory", fullPath.c_str());
        return false;
    }
    // A missing file makes remove return false with ec clear, hence the two messages below.
    if (fs::remove(fullPath, ec)) return true;
    log("FileUtils: cannot remove %s: %s", fullPath.c_str(), ec ? ec.message().c_str() : "no such file");
    return false;
}

bool FileUtils::removeDirectory(const std::string& fullPath) {
    if (!isFullPathFor("removeDirectory", fullPath)) return false;
    // Without its root part, "/" leaves nothing, which is how the root is recognised.
    if (fs::path(fullPath).relative_path().empty()) {
        log("FileUtils: removeDirectory refuses the root %s", fullPath.c_str());
        return false;
    }
    std::error_code ec;
    // remove_all would delete a plain file as well, and would report no error for a missing path.
    if (!fs::is_directory(fullPath, ec)) {
        log("FileUtils: removeDirectory: no directory %s", fullPath.c_str());
        return false;
    }
    // An error part way leaves whatever was already deleted gone.
    fs::remove_all(fullPath, ec);
    if (!ec) return true;
    log("FileUtils: cannot remove directory %s: %s", fullPath.c_str(), ec.message().c_str());
    return false;
}

// An existing file at the new path is replaced. The rename is neither synced nor counted by
// writesOf.
bool FileUtils::renameFile(const std::string& oldFullPath, const std::string& newFullPath) {
    if (!isFullPathFor("renameFile", oldFullPath) || !isFullPathFor("renameFile", newFullPath)) return false;
    std::error_code ec;
    fs::rename(oldFullPath, newFullPath, ec);
    if (!ec) return true;
    log("FileUtils: cannot rename %s to %s: %s", oldFullPath.c_str(), newFullPath.c_str(),
        ec.message().c_str());
    return false;
}

long FileUtils::getFileSize(const std::string& filename) const {
    auto path = fullPathForFilename(filename);
    if (path.empty() || !isRegularFile(path)) return -1;
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    return ec ? -1 : static_cast<long>(size);
}

std::string FileUtils::pathForReading(const std::string& filename, const char* caller) const {
    auto path = fullPathForFilename(filename);
    if (path.empty()) {
        log("FileUtils: %s: no file %s", caller, filename.c_str());
        return "";
    }
    // Reached with an absolute path, which was not checked before, or when the file vanished after
    // the lookup.
    if (!isRegularFile(path)) {
        log("FileUtils: %s: not a readable file %s", caller, path.c_str());
        return "";
    }
    return path;
}

// An empty file and a failed read give the same empty result; only the log tells them apart.
std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
    std::vector<unsigned char> data;
    auto path = pathForReading(filename, "getDataFromFile");
    if (!path.empty()) readWhole(path, data);
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string text;
    auto path = pathForReading(filename, "getStringFromFile");
    if (!path.empty()) readWhole(path, text);
    return text;
}

bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) {
    return writeAtomically(reinterpret_cast<const char*>(data.data()), data.size(), fullPath);
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) {
    return writeAtomically(text.data(), text.size(), fullPath);
}

bool FileUtils::writeStringToFileUnsynced(const std::string& text, const std::string& fullPath) {
    return writeAtomically(text.data(), text.size(), fullPath, false);
}

// The target's folder must already exist, as the temporary file is created in it: a rename is
// atomic only within one file system.
bool FileUtils::writeAtomically(const char* data, size_t size, const std::string& fullPath, bool sync) {
    fs::path target(fullPath);
    if (!isFullPathFor("write", fullPath)) return false;
    // A path ending in a slash, such as "/data/", names no file.
    if (!target.has_filename()) {
        log("FileUtils: write needs a file name: %s", fullPath.c_str());
        return false;
    }
    std::string dir = target.parent_path().string();
    // A unique hidden name per write: two writers never share a temporary file, and one left
    // behind by a crash is never mistaken for the target.
    std::string temp = dir + "/." + target.filename().string() + ".tmp-XXXXXX";
    // mkostemp replaces the X's in temp itself, so temp then holds the real name. It creates the
    // file readable and writable by its owner only, and the target keeps that mode after the
    // rename.
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        log("FileUtils: cannot write %s: %s", fullPath.c_str(), errnoText(errno).c_str());
        return false;
    }
    const char* failedStep = nullptr;
    // The sync has to precede the rename, or a power cut could leave the target's name on
    // incomplete contents.
    if (!writeAll(fd, data, size))
        failedStep = "write";
    else if (sync && syncCounted(fd) != 0)
        failedStep = "sync";
    // Saved at once, because close may overwrite errno. It only matters when failedStep is set.
    int err = errno;
    if (::close(fd) != 0 && !failedStep) {
        failedStep = "close";
        err = errno;
    }
    // Until this succeeds the old target is untouched, so every earlier failure costs only the
    // temporary file.
    if (!failedStep && std::rename(temp.c_str(), fullPath.c_str()) != 0) {
        failedStep = "rename";
        err = errno;
    }
    if (failedStep) {
        ::unlink(temp.c_str());
        log("FileUtils: cannot write %s (%s): %s", fullPath.c_str(), failedStep, errnoText(err).c_str());
        return false;
    }
    if (sync) syncDirectory(dir);
    {
        std::lock_guard lock(gWritesMutex);
        // Reached only after a successful rename; unsynced writes count as well.
        ++gWrites[target.filename().string()];
    }
    return true;
}

int64_t FileUtils::syncCount() {
    return gSyncs.load(std::memory_order_relaxed);
}

int64_t FileUtils::writesOf(const std::string& fileName) {
    std::lock_guard lock(gWritesMutex);
    // find rather than operator[], so that asking about an unknown name does not add an entry.
    auto it = gWrites.find(fileName);
    return it == gWrites.end() ? 0 : it->second;
}

}  // namespace engine
