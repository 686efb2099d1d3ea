#include "editor/spelling/spell_dictionary.h"

#include <enchant.h>

#include <QRegularExpression>

namespace {

void collectTag(const char *tag, const char *, const char *, const char *, void *list)
{
    static_cast<QStringList *>(list)->append(QString::fromUtf8(tag));
}

} // namespace

SpellBroker::SpellBroker() : m_broker(enchant_broker_init()) {}

SpellBroker::~SpellBroker()
{
    // A warm-up still running at exit finishes first.
    const std::lock_guard lock(m_mutex);
    m_dicts.clear();
    if (m_broker)
        enchant_broker_free(m_broker);
}

SpellBroker &SpellBroker::shared()
{
    static SpellBroker broker;
    return broker;
}

QStringList SpellBroker::languages() const
{
    const std::lock_guard lock(m_mutex);
    QStringList tags;
    if (m_broker)
        enchant_broker_list_dicts(m_broker, collectTag, &tags);
    // Some providers list spelling variants ("en_US-wo_accents"); only plain
    // language tags are offered.
    static const QRegularExpression plain(QStringLiteral("^[a-z]{2,3}(_[A-Z]{2})?$"));
    tags = tags.filter(plain);
    tags.sort();
    tags.removeDuplicates();
    return tags;
}

QString SpellBroker::match(const QString &language) const
{
    const std::lock_guard lock(m_mutex);
    if (language.isEmpty())
        return {};
    const QStringList tags = languages();
    if (tags.contains(language))
        return language;
    const QString base = language.section(u'_', 0, 0);
    for (const QString &t : tags)
        if (t.section(u'_', 0, 0) == base)
            return t;
    return {};
}

QString SpellBroker::error() const
{
    const std::lock_guard lock(m_mutex);
    return m_error;
}

void SpellBroker::warmUp(const QString &language)
{
    const std::lock_guard lock(m_mutex);
    QString tag = match(language);
    if (tag.isEmpty()) {
        const QStringList all = languages();
        tag = all.contains(QStringLiteral("en_US")) ? QStringLiteral("en_US") : all.value(0);
    }
    if (!tag.isEmpty())
        dictionary(tag);
    m_warm = true;
}

SpellDictionary *SpellBroker::dictionary(const QString &tag)
{
    const std::lock_guard lock(m_mutex);
    m_error.clear();
    if (const auto it = m_dicts.constFind(tag); it != m_dicts.cend())
        return it->get();
    if (!m_broker) {
        m_error = QStringLiteral("The spelling service could not be started.");
        return nullptr;
    }
    EnchantDict *dict = enchant_broker_request_dict(m_broker, tag.toUtf8().constData());
    if (!dict) {
        const char *why = enchant_broker_get_error(m_broker);
        m_error = QStringLiteral("The dictionary \"%1\" could not be loaded%2")
                      .arg(tag, why ? QStringLiteral(": %1").arg(QString::fromUtf8(why))
                                    : QStringLiteral("."));
        return nullptr;
    }
    auto d = std::make_shared<SpellDictionary>(m_broker, dict, tag);
    m_dicts.insert(tag, d);
    return d.get();
}

SpellDictionary::SpellDictionary(EnchantBroker *broker, EnchantDict *dict, QString tag)
    : m_broker(broker), m_dict(dict), m_tag(std::move(tag))
{
}

SpellDictionary::~SpellDictionary()
{
    enchant_broker_free_dict(m_broker, m_dict);
}

bool SpellDictionary::isCorrect(const QString &word)
{
    if (const auto it = m_known.constFind(word); it != m_known.cend())
        return *it;
    const QByteArray w = word.toUtf8();
    // A word the dictionary cannot judge (an error, letters it does not
    // cover) is not marked.
    const bool ok = enchant_dict_check(m_dict, w.constData(), w.size()) <= 0;
    if (m_known.size() > 200000)
        m_known.clear();
    m_known.insert(word, ok);
    return ok;
}

QStringList SpellDictionary::suggest(const QString &word)
{
    const QByteArray w = word.toUtf8();
    size_t count = 0;
    char **list = enchant_dict_suggest(m_dict, w.constData(), w.size(), &count);
    QStringList out;
    for (size_t k = 0; list && k < count && out.size() < MaxSuggestions; ++k)
        out.append(QString::fromUtf8(list[k]));
    if (list)
        enchant_dict_free_string_list(m_dict, list);
    return out;
}

void SpellDictionary::addToPersonal(const QString &word)
{
    const QByteArray w = word.toUtf8();
    enchant_dict_add(m_dict, w.constData(), w.size());
    m_known.insert(word, true);
}

void SpellDictionary::ignore(const QString &word)
{
    const QByteArray w = word.toUtf8();
    enchant_dict_add_to_session(m_dict, w.constData(), w.size());
    m_known.insert(word, true);
}
