// File access for the game: the bundled asset package (read-only, found through search paths) and
// the writable folder (databases, settings, downloaded images).
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/registry.h"

namespace engine {

class FileUtils {
  public:
    static FileUtils* getInstance();

    // Folders of the asset package, searched in order; the first one that holds a name wins.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    // The player's own folder; always returned with a trailing '/' (empty until set).
    void setWritablePath(const std::string& dir);
    std::string getWritablePath() const;

    static bool isAbsolutePath(const std::string& path);

    // A full path is returned as it is; a relative name is looked up in the search paths and
    // the first existing file's full path returned, or "" when no folder has it. Names with a
    // ".." component are refused so that a name read from data cannot leave the package.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;

    // These change the disk and so take full paths only.
    bool createDirectory(const std::string& fullPath);  // with its missing parents
    bool removeFile(const std::string& fullPath);
    bool removeDirectory(const std::string& fullPath);  // with everything in it
    bool renameFile(const std::string& oldFullPath, const std::string& newFullPath);

    // Size in bytes of a file found as fullPathForFilename finds it; -1 when there is none.
    long getFileSize(const std::string& filename) const;

    // The whole file, or empty (and a log line) when it cannot be found or read.
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;

    // Replaces the file whole: the bytes go to a temporary file in the same folder, reach the
    // disk, and are then renamed over the target, so a crash leaves the old file or the new
    // one, never half of either.
    bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath);
    bool writeStringToFile(const std::string& text, const std::string& fullPath);
    // The same, but without waiting for the disk: the rename still makes the new file replace the
    // old one whole, and a killed process keeps it; only a power cut may lose it.
    bool writeStringToFileUnsynced(const std::string& text, const std::string& fullPath);

    // Since the process began, for benchmarks and tests: the syncs the file layer made (of a file
    // or of its folder), and how many times a file of that name (without its folder) was
    // replaced whole.
    static int64_t syncCount();
    static int64_t writesOf(const std::string& fileName);

  private:
    friend class Singleton<FileUtils>;
    FileUtils() = default;

    // Resolves a name for reading; logs and gives "" when there is no such file.
    std::string pathForReading(const std::string& filename, const char* caller) const;
    bool writeAtomically(const char* data, size_t size, const std::string& fullPath, bool sync = true);

    mutable std::mutex mutex_;  // the data load reads files from its worker thread
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

}  // namespace engine
