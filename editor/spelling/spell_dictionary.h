#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>

struct str_enchant_broker;
struct str_enchant_dict;

class SpellDictionary;

// The installed spelling dictionaries (through Enchant). The personal word
// list lives in the user's config folder and is read when a dictionary opens.
class SpellBroker
{
public:
    SpellBroker();
    ~SpellBroker();
    SpellBroker(const SpellBroker &) = delete;
    SpellBroker &operator=(const SpellBroker &) = delete;

    // The one the program's windows share.
    static SpellBroker &shared();

    // Tags of the installed dictionaries ("en_US"), sorted, no repeats.
    QStringList languages() const;
    // The installed dictionary for a page language: the same tag, or one of
    // the same language ("en" gives "en_US"); empty when there is none.
    QString match(const QString &language) const;

    // The dictionary for a tag, opened once; nullptr with error() saying why.
    SpellDictionary *dictionary(const QString &tag);
    QString error() const;

    // Starting the providers and reading a dictionary takes a while: this
    // does it (on any thread) for the tag that match() gives for language,
    // or the first installed one, so the first window need not wait.
    void warmUp(const QString &language);
    bool isWarm() const { return m_warm; }

private:
    str_enchant_broker *m_broker = nullptr;
    QHash<QString, std::shared_ptr<SpellDictionary>> m_dicts;
    QString m_error;
    mutable std::recursive_mutex m_mutex;
    std::atomic<bool> m_warm{false};
};

class SpellDictionary
{
public:
    SpellDictionary(str_enchant_broker *broker, str_enchant_dict *dict, QString tag);
    ~SpellDictionary();
    SpellDictionary(const SpellDictionary &) = delete;
    SpellDictionary &operator=(const SpellDictionary &) = delete;

    QString tag() const { return m_tag; }
    static constexpr int MaxSuggestions = 8;

    bool isCorrect(const QString &word);
    QStringList suggest(const QString &word);
    // Kept in the personal word list, for every later run too.
    void addToPersonal(const QString &word);
    // Accepted until the program ends.
    void ignore(const QString &word);

private:
    str_enchant_broker *m_broker;
    str_enchant_dict *m_dict;
    QString m_tag;
    QHash<QString, bool> m_known; // checked words and their verdict
};
