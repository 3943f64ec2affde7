// The kill sweep's shim: loaded into velk-host with LD_PRELOAD, it counts the calls that change a
// file (write, sync, rename, unlink, truncate) while one step of a script runs, and kills the
// process with SIGKILL just before the K-th of them, as a player's phone may die at any instant;
// or, for the refused-write sweep, makes the K-th of them fail as a full disk or a failing one does.
//
// Arming needs nothing of the host: the script prints a mark with the host's `print` command and
// the shim sees it go out to the standard output ("killsweep-arm" starts the step, counting from
// zero; "killsweep-disarm" ends it). Only calls between the marks count, from every thread, in the
// order they are made; the game's steps run on the engine thread, so the order repeats from run to
// run on the same script. Writes to the standard streams and to anything but a regular file (a
// pipe, a terminal) do not count; a call on a path counts when the path lies in KILLSWEEP_DIR (all
// paths when it is unset).
//
// KILLSWEEP_MODE=count  appends one line per counted call to KILLSWEEP_LOG: "N KIND FILE", and
//                       "armed" / "disarmed N" at the marks.
// KILLSWEEP_MODE=kill   with KILLSWEEP_AT=K: K >= 1 kills just before the K-th call, K = 0 at the
//                       arming mark, "end" at the disarming mark. Before it dies it writes the
//                       call it stopped ("K KIND FILE") to KILLSWEEP_LOG, so that the driver can
//                       check that the run met the same call as the counting run.
// KILLSWEEP_MODE=refuse with KILLSWEEP_AT=K: the K-th call, when it is a write, fails with ENOSPC
//                       (a full disk) and, when it is a sync, with EIO, without reaching the
//                       file; every other call runs. The refused call is written to KILLSWEEP_LOG
//                       ("K KIND FILE") as in the kill mode; the process lives on.
//                       With KILLSWEEP_UNTIL=U as well, every write and sync from the K-th call to
//                       the U-th is refused, then there is room again: a disk that fills up in one
//                       step and is freed in a later one. Each refused call is logged.
//
// KILLSWEEP_MODE=powercut with KILLSWEEP_AT=K (K >= 1, 0 or "end" as in the kill mode): the power
//                       is cut there instead. From the arming mark on (as if the phone had had the
//                       time to write everything back before the step), the shim keeps each file's
//                       content as of its last fsync or fdatasync, and each folder's names as of its
//                       last sync. At the cut it puts those back: writes after a file's last sync are
//                       dropped, a file made, renamed or removed since its folder's last sync is
//                       undone, a file never synced since the mark is as it was then (empty when it
//                       is new); then it kills the process. The cut is logged as a kill is.
//
// In every mode a call made on another thread than the one that printed the arming mark (the
// engine thread) is followed in the log by "offthread K"; and with KILLSWEEP_WATCH=TEXT, a line
// on the standard output or error that holds TEXT logs "seen K" (K: the calls so far).
//
// A script of two steps prints "killsweep-step" between them, which logs "step N" (N: the calls
// of the first step); the count goes on through the second, and a window may reach into it.
//
// The calls are made through the C library's exported functions, which the shim interposes; the
// library's own stdio writes do not pass through them, so the marks are seen in fwrite and
// friends too (the C++ streams print through those).
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

// An optimising build defines these as macros over the stream; the shim needs the functions.
#undef fwrite_unlocked
#undef fputs_unlocked

static const char kArm[] = "killsweep-arm";
static const char kDisarm[] = "killsweep-disarm";
static const char kStep[] = "killsweep-step";

enum Mode { kOff, kCount, kKill, kRefuse, kPowerCut };

static enum Mode gMode = kOff;
static long gAt = -1;     // -1: at the disarming mark
static long gUntil = -1;  // the refusal window's last call; below gAt, gAt alone
static atomic_int gArmed;
static atomic_long gCount;
static int gLogFd = -1;
static char gDir[PATH_MAX];
static size_t gDirLen;
static long gArmThread;
static const char* gWatch;
static atomic_int gCutting;

// Writes straight to the kernel, past the interposed functions.
static void rawWrite(int fd, const char* text, size_t n) {
    while (n > 0) {
        long w = syscall(SYS_write, fd, text, n);
        if (w <= 0) return;
        text += w;
        n -= (size_t)w;
    }
}

static void logLine(const char* fmt, ...) {
    if (gLogFd < 0) return;
    char line[PATH_MAX + 128];
    va_list ap;
    va_start(ap, fmt);
    int n = vsnprintf(line, sizeof line - 1, fmt, ap);
    va_end(ap);
    if (n < 0) return;
    if ((size_t)n > sizeof line - 2) n = (int)(sizeof line - 2);
    line[n++] = '\n';
    rawWrite(gLogFd, line, (size_t)n);
}

static void cutPower(void);

static void die(void) {
    if (gMode == kPowerCut) {
        atomic_store(&gCutting, 1);
        cutPower();
    }
    syscall(SYS_kill, getpid(), SIGKILL);
    for (;;)
        pause();
}

__attribute__((constructor)) static void setUp(void) {
    const char* mode = getenv("KILLSWEEP_MODE");
    if (!mode) return;
    if (strcmp(mode, "count") == 0) {
        gMode = kCount;
    } else if (strcmp(mode, "kill") == 0 || strcmp(mode, "refuse") == 0 || strcmp(mode, "powercut") == 0) {
        gMode = strcmp(mode, "kill") == 0 ? kKill : strcmp(mode, "refuse") == 0 ? kRefuse : kPowerCut;
        const char* at = getenv("KILLSWEEP_AT");
        gAt = at && strcmp(at, "end") != 0 ? strtol(at, NULL, 10) : -1;
        const char* until = getenv("KILLSWEEP_UNTIL");
        if (gMode == kRefuse && until) gUntil = strtol(until, NULL, 10);
    } else {
        return;
    }
    const char* log = getenv("KILLSWEEP_LOG");
    if (log)
        gLogFd = (int)syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const char* dir = getenv("KILLSWEEP_DIR");
    if (dir && realpath(dir, gDir)) gDirLen = strlen(gDir);
    gWatch = getenv("KILLSWEEP_WATCH");
    if (gWatch && !*gWatch) gWatch = NULL;
}

// ---------------------------------------------------------------------------------------------
// What the disk holds for the power cut: each file's content at its last sync (by inode, so that a
// rename carries it) and each folder's names at its last sync.

struct Content {
    ino_t ino;
    char* bytes;  // NULL: never synced since the mark, and new since (empty after a cut)
    size_t size;
};
struct Name {
    char path[PATH_MAX];
    ino_t ino;
};
struct Folder {
    char path[PATH_MAX];
    struct Name* names;
    size_t count;
};

static struct Content* gContents;
static size_t gContentCount;
static struct Folder* gFolders;
static size_t gFolderCount;

static struct Content* contentOf(ino_t ino) {
    for (size_t i = 0; i < gContentCount; ++i)
        if (gContents[i].ino == ino) return &gContents[i];
    gContents = realloc(gContents, (gContentCount + 1) * sizeof *gContents);
    gContents[gContentCount] = (struct Content){ino, NULL, 0};
    return &gContents[gContentCount++];
}

// Reads the whole file behind the path into the inode's synced content.
static void keepContent(const char* path, ino_t ino) {
    int fd = (int)syscall(SYS_openat, AT_FDCWD, path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    size_t size = 0, room = 64 * 1024;
    char* bytes = malloc(room);
    for (;;) {
        if (size == room) bytes = realloc(bytes, room *= 2);
        long n = syscall(SYS_read, fd, bytes + size, room - size);
        if (n <= 0) break;
        size += (size_t)n;
    }
    syscall(SYS_close, fd);
    struct Content* c = contentOf(ino);
    free(c->bytes);
    c->bytes = bytes;
    c->size = size;
}

static struct Folder* folderOf(const char* path) {
    for (size_t i = 0; i < gFolderCount; ++i)
        if (strcmp(gFolders[i].path, path) == 0) return &gFolders[i];
    gFolders = realloc(gFolders, (gFolderCount + 1) * sizeof *gFolders);
    struct Folder* f = &gFolders[gFolderCount++];
    snprintf(f->path, sizeof f->path, "%s", path);
    f->names = NULL;
    f->count = 0;
    return f;
}

// The folder's names as they are now become its synced names; with `contents`, the files' contents
// too (at the mark), and the folders in it are walked the same way.
static void keepFolder(const char* path, int contents) {
    struct Folder* folder = folderOf(path);
    free(folder->names);
    folder->names = NULL;
    folder->count = 0;
    DIR* dir = opendir(path);
    if (!dir) return;
    struct dirent* e;
    while ((e = readdir(dir))) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
        char full[PATH_MAX];
        if (snprintf(full, sizeof full, "%s/%s", path, e->d_name) >= (int)sizeof full) continue;
        struct stat st;
        if (lstat(full, &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            if (contents) keepFolder(full, 1);
            folder = folderOf(path);  // the list may have moved
            continue;
        }
        if (!S_ISREG(st.st_mode)) continue;
        folder->names = realloc(folder->names, (folder->count + 1) * sizeof *folder->names);
        snprintf(folder->names[folder->count].path, PATH_MAX, "%s", full);
        folder->names[folder->count].ino = st.st_ino;
        ++folder->count;
        if (contents) keepContent(full, st.st_ino);
    }
    closedir(dir);
}

static void writeBack(const char* path, const struct Content* c) {
    int fd = (int)syscall(SYS_openat, AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    if (c && c->bytes) rawWrite(fd, c->bytes, c->size);
    syscall(SYS_close, fd);
}

// Every folder back to its synced names, every file to its synced content.
static void cutPower(void) {
    for (size_t i = 0; i < gFolderCount; ++i) {
        struct Folder* folder = &gFolders[i];
        DIR* dir = opendir(folder->path);
        if (dir) {
            struct dirent* e;
            while ((e = readdir(dir))) {
                char full[PATH_MAX];
                if (snprintf(full, sizeof full, "%s/%s", folder->path, e->d_name) >= (int)sizeof full)
                    continue;
                struct stat st;
                if (lstat(full, &st) != 0 || !S_ISREG(st.st_mode)) continue;
                int kept = 0;
                for (size_t k = 0; k < folder->count && !kept; ++k)
                    kept = strcmp(folder->names[k].path, full) == 0;
                if (!kept) syscall(SYS_unlinkat, AT_FDCWD, full, 0);
            }
            closedir(dir);
        }
        for (size_t k = 0; k < folder->count; ++k) {
            const struct Content* c = NULL;
            for (size_t j = 0; j < gContentCount && !c; ++j)
                if (gContents[j].ino == folder->names[k].ino) c = &gContents[j];
            writeBack(folder->names[k].path, c);
        }
    }
}

// A sync that reached the disk: the file's content, or the folder's names, are kept from now.
static void synced(int fd) {
    if (gMode != kPowerCut || !atomic_load(&gArmed) || fd <= 2) return;
    struct stat st;
    if (syscall(SYS_fstat, fd, &st) != 0) return;
    char link[64], file[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    long n = syscall(SYS_readlinkat, AT_FDCWD, link, file, sizeof file - 1);
    if (n <= 0) return;
    file[n] = '\0';
    if (gDirLen && (strncmp(file, gDir, gDirLen) != 0 || (file[gDirLen] != '/' && file[gDirLen] != '\0')))
        return;
    if (S_ISDIR(st.st_mode))
        keepFolder(file, 0);
    else if (S_ISREG(st.st_mode))
        keepContent(file, st.st_ino);
}

// The marks, in whatever goes to the standard output or error.
static void watch(int fd, const void* buf, size_t n) {
    if (gMode == kOff || (fd != 1 && fd != 2) || !buf) return;
    if (gWatch && atomic_load(&gArmed) && memmem(buf, n, gWatch, strlen(gWatch)))
        logLine("seen %ld", atomic_load(&gCount));
    if (memmem(buf, n, kArm, sizeof kArm - 1)) {
        atomic_store(&gCount, 0);
        gArmThread = syscall(SYS_gettid);
        if (gMode == kPowerCut && gDirLen) keepFolder(gDir, 1);
        atomic_store(&gArmed, 1);
        logLine("armed");
        if ((gMode == kKill || gMode == kPowerCut) && gAt == 0) {
            logLine("0 arm -");
            die();
        }
    } else if (memmem(buf, n, kStep, sizeof kStep - 1) && atomic_load(&gArmed)) {
        logLine("step %ld", atomic_load(&gCount));
    } else if (memmem(buf, n, kDisarm, sizeof kDisarm - 1) && atomic_load(&gArmed)) {
        atomic_store(&gArmed, 0);
        logLine("disarmed %ld", atomic_load(&gCount));
        if ((gMode == kKill || gMode == kPowerCut) && gAt < 0) {
            logLine("end disarm -");
            die();
        }
    }
}

static void watchStream(FILE* f, const void* buf, size_t n) {
    if (f == stdout)
        watch(1, buf, n);
    else if (f == stderr)
        watch(2, buf, n);
}

// The errno with which the call is refused, or 0 when it runs.
static int counted(const char* kind, const char* file) {
    // A cut under way: the other threads wait for the end with the disk as it was.
    while (atomic_load(&gCutting))
        pause();
    long k = atomic_fetch_add(&gCount, 1) + 1;
    const int other = syscall(SYS_gettid) != gArmThread;
    if (gMode == kCount) {
        logLine("%ld %s %s", k, kind, file);
        if (other) logLine("offthread %ld", k);
    } else if ((gMode == kKill || gMode == kPowerCut) && k == gAt) {
        logLine("%ld %s %s", k, kind, file);
        die();
    } else if (gMode == kRefuse && (k == gAt || (k > gAt && k <= gUntil))) {
        int refusal = strstr(kind, "write") ? ENOSPC : strstr(kind, "sync") ? EIO : 0;
        if (refusal) logLine("%ld %s %s", k, kind, file);
        return refusal;
    }
    return 0;
}

static int onFd(const char* kind, int fd) {
    if (gMode == kOff || !atomic_load(&gArmed) || fd <= 2 || fd == gLogFd) return 0;
    struct stat st;
    if (syscall(SYS_fstat, fd, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    char link[64], file[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    long n = syscall(SYS_readlinkat, AT_FDCWD, link, file, sizeof file - 1);
    if (n < 0) n = 0;
    file[n] = '\0';
    return counted(kind, n ? file : "?");
}

static int inDir(const char* path, char* full) {
    if (!path) return 0;
    // The file may not exist (yet, or any more): resolve its folder.
    char copy[PATH_MAX], folder[PATH_MAX];
    snprintf(copy, sizeof copy, "%s", path);
    char* slash = strrchr(copy, '/');
    const char* base = path;
    if (slash) {
        *slash = '\0';
        base = slash + 1;
        if (!realpath(copy[0] ? copy : "/", folder)) snprintf(folder, sizeof folder, "%s", copy);
    } else if (!getcwd(folder, sizeof folder)) {
        folder[0] = '\0';
    }
    // A path too long to join is not the game's: it is not counted.
    if (strlen(folder) + strlen(base) + 2 > PATH_MAX) return 0;
    memcpy(full, folder, strlen(folder));
    full[strlen(folder)] = '/';
    strcpy(full + strlen(folder) + 1, base);
    if (gDirLen == 0) return 1;
    return strncmp(full, gDir, gDirLen) == 0 && (full[gDirLen] == '/' || full[gDirLen] == '\0');
}

static void onPath(const char* kind, const char* path) {
    if (gMode == kOff || !atomic_load(&gArmed)) return;
    char full[PATH_MAX];
    if (inDir(path, full)) counted(kind, full);
}

#define REAL(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

// A refused call returns as the kernel's does.
#define REFUSE(kind, fd)                   \
    do {                                   \
        int refusal_ = onFd((kind), (fd)); \
        if (refusal_) {                    \
            errno = refusal_;              \
            return -1;                     \
        }                                  \
    } while (0)

ssize_t write(int fd, const void* buf, size_t n) {
    watch(fd, buf, n);
    REFUSE("write", fd);
    return REAL(write)(fd, buf, n);
}

ssize_t pwrite(int fd, const void* buf, size_t n, off_t off) {
    REFUSE("pwrite", fd);
    return REAL(pwrite)(fd, buf, n, off);
}

ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t off) {
    REFUSE("pwrite", fd);
    return REAL(pwrite64)(fd, buf, n, off);
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
    for (int i = 0; i < count; ++i)
        watch(fd, iov[i].iov_base, iov[i].iov_len);
    REFUSE("writev", fd);
    return REAL(writev)(fd, iov, count);
}

ssize_t pwritev(int fd, const struct iovec* iov, int count, off_t off) {
    REFUSE("pwritev", fd);
    return REAL(pwritev)(fd, iov, count, off);
}

int fsync(int fd) {
    REFUSE("fsync", fd);
    int r = REAL(fsync)(fd);
    if (r == 0) synced(fd);
    return r;
}

int fdatasync(int fd) {
    REFUSE("fdatasync", fd);
    int r = REAL(fdatasync)(fd);
    if (r == 0) synced(fd);
    return r;
}

int sync_file_range(int fd, off64_t off, off64_t n, unsigned int flags) {
    REFUSE("sync_file_range", fd);
    return REAL(sync_file_range)(fd, off, n, flags);
}

int ftruncate(int fd, off_t length) {
    onFd("ftruncate", fd);
    return REAL(ftruncate)(fd, length);
}

int ftruncate64(int fd, off64_t length) {
    onFd("ftruncate", fd);
    return REAL(ftruncate64)(fd, length);
}

int truncate(const char* path, off_t length) {
    onPath("truncate", path);
    return REAL(truncate)(path, length);
}

int rename(const char* from, const char* to) {
    onPath("rename", to);
    return REAL(rename)(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
    onPath("rename", to);
    return REAL(renameat)(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) {
    onPath("rename", to);
    return REAL(renameat2)(fromDir, from, toDir, to, flags);
}

int unlink(const char* path) {
    onPath("unlink", path);
    return REAL(unlink)(path);
}

int unlinkat(int dir, const char* path, int flags) {
    onPath("unlink", path);
    return REAL(unlinkat)(dir, path, flags);
}

int remove(const char* path) {
    onPath("unlink", path);
    return REAL(remove)(path);
}

size_t fwrite(const void* buf, size_t size, size_t n, FILE* f) {
    watchStream(f, buf, size * n);
    return REAL(fwrite)(buf, size, n, f);
}

size_t fwrite_unlocked(const void* buf, size_t size, size_t n, FILE* f) {
    watchStream(f, buf, size * n);
    return REAL(fwrite_unlocked)(buf, size, n, f);
}

int fputs(const char* s, FILE* f) {
    watchStream(f, s, strlen(s));
    return REAL(fputs)(s, f);
}

int puts(const char* s) {
    watchStream(stdout, s, strlen(s));
    return REAL(puts)(s);
}
