#include "editor/side_panel/file_search.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace FileSearch {

namespace {

char foldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Classic wildcard matching with one backtracking point per "*".
bool globMatch(const std::string &glob, const char *name, std::size_t length)
{
    std::size_t g = 0, n = 0;
    std::size_t starG = std::string::npos, starN = 0;
    while (n < length) {
        if (g < glob.size() && glob[g] == '*') {
            starG = g++;
            starN = n;
        } else if (g < glob.size() && glob[g] == '?') {
            ++g;
            // "?" stands for one character, however many bytes it takes.
            ++n;
            while (n < length && isContinuationByte(name[n]))
                ++n;
        } else if (g < glob.size() && glob[g] == foldAscii(name[n])) {
            ++g;
            ++n;
        } else if (starG != std::string::npos) {
            g = starG + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (g < glob.size() && glob[g] == '*')
        ++g;
    return g == glob.size();
}

struct Entry
{
    std::string name;
    std::string key; // case-folded name
};

std::string sortKey(const std::string &name)
{
    const bool ascii = std::none_of(name.begin(), name.end(),
                                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (!ascii)
        return QString::fromUtf8(name.data(), qsizetype(name.size())).toCaseFolded().toStdString();
    std::string key = name;
    for (char &c : key)
        c = foldAscii(c);
    return key;
}

void sortEntries(std::vector<Entry> &entries)
{
    for (Entry &e : entries)
        e.key = sortKey(e.name);
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.key != b.key ? a.key < b.key : a.name < b.name;
    });
}

class Walker
{
public:
    Walker(const Mask &mask, const Callbacks &callbacks, const std::atomic<bool> *cancel)
        : m_mask(mask), m_callbacks(callbacks), m_cancel(cancel)
    {
    }

    // path ends with "/"; it is restored before returning.
    void walk(std::string &path)
    {
        if (m_cancel && m_cancel->load(std::memory_order_relaxed))
            return;
        DIR *dir = opendir(path.c_str());
        if (!dir)
            return;
        std::vector<Entry> files;
        std::vector<Entry> folders;
        while (const dirent *e = readdir(dir)) {
            const char *name = e->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            bool isFolder = e->d_type == DT_DIR;
            if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
                struct stat st;
                if (fstatat(dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                isFolder = S_ISDIR(st.st_mode);
                // A link to a folder is neither a file nor a folder to enter.
                if (S_ISLNK(st.st_mode) &&
                    (fstatat(dirfd(dir), name, &st, 0) != 0 || S_ISDIR(st.st_mode)))
                    continue;
            }
            if (isFolder)
                folders.push_back({name, {}});
            else if (m_mask.matches(name, std::strlen(name)))
                files.push_back({name, {}});
        }
        closedir(dir);

        sortEntries(files);
        for (const Entry &f : files) {
            const std::string full = path + f.name;
            m_callbacks.found(QFile::decodeName(QByteArray(full.data(), qsizetype(full.size()))));
        }
        if (m_callbacks.folderDone)
            m_callbacks.folderDone();

        sortEntries(folders);
        const std::size_t base = path.size();
        for (const Entry &f : folders) {
            path.append(f.name).push_back('/');
            walk(path);
            path.resize(base);
        }
    }

private:
    const Mask &m_mask;
    const Callbacks &m_callbacks;
    const std::atomic<bool> *m_cancel;
};

} // namespace

Mask::Mask(const QString &mask)
{
    for (const QString &part : mask.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QString glob = part.trimmed();
        if (glob.isEmpty())
            continue;
        if (glob == QLatin1String("*.*"))
            glob = QStringLiteral("*");
        std::string bytes = glob.toStdString();
        for (char &c : bytes)
            c = foldAscii(c);
        m_globs.push_back(std::move(bytes));
    }
}

bool Mask::matches(const char *name, std::size_t length) const
{
    return std::any_of(m_globs.begin(), m_globs.end(),
                       [&](const std::string &g) { return globMatch(g, name, length); });
}

bool Mask::matches(const QString &name) const
{
    const QByteArray bytes = name.toUtf8();
    return matches(bytes.constData(), std::size_t(bytes.size()));
}

QString startDirectory(const QString &directoryText)
{
    const QString dir = directoryText.isEmpty() ? QDir::currentPath() : directoryText;
    QString abs = QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
    if (!abs.endsWith(QLatin1Char('/')))
        abs.append(QLatin1Char('/'));
    return abs;
}

void run(const QString &startDir, const QString &mask, const Callbacks &callbacks,
         const std::atomic<bool> *cancel)
{
    const Mask m(mask);
    std::string path = QFile::encodeName(startDir).toStdString();
    if (path.empty() || path.back() != '/')
        path.push_back('/');
    Walker(m, callbacks, cancel).walk(path);
}

} // namespace FileSearch

FileSearcher::FileSearcher(QObject *parent)
    : QObject(parent), m_thread(new QThread), m_worker(new QObject),
      m_cancel(std::make_shared<std::atomic<bool>>(false))
{
    m_thread->setObjectName(QStringLiteral("FileSearch"));
    m_worker->moveToThread(m_thread);
    m_thread->start(QThread::LowPriority);
}

FileSearcher::~FileSearcher()
{
    m_cancel->store(true);
    m_thread->quit();
    m_thread->wait();
    delete m_worker;
    delete m_thread;
}

void FileSearcher::start(const QString &directoryText, const QString &mask)
{
    ++m_pending;
    const QString dir = FileSearch::startDirectory(directoryText);
    const std::shared_ptr<std::atomic<bool>> cancel = m_cancel;
    QMetaObject::invokeMethod(
        m_worker,
        [this, dir, mask, cancel] {
            QStringList batch;
            QElapsedTimer sinceBatch;
            sinceBatch.start();
            const auto flush = [&] {
                if (batch.isEmpty())
                    return;
                QMetaObject::invokeMethod(
                    this, [this, b = std::move(batch)] { Q_EMIT found(b); }, Qt::QueuedConnection);
                batch = {};
                sinceBatch.restart();
            };
            FileSearch::Callbacks callbacks;
            callbacks.found = [&](const QString &path) { batch.append(path); };
            callbacks.folderDone = [&] {
                if (sinceBatch.elapsed() >= BatchIntervalMs)
                    flush();
            };
            FileSearch::run(dir, mask, callbacks, cancel.get());
            flush();
            QMetaObject::invokeMethod(
                this,
                [this] {
                    --m_pending;
                    Q_EMIT finished();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}
