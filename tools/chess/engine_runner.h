#pragma once

#include "tools/chess/engine.h"
#include "tools/chess/game.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <random>
#include <thread>

namespace chess {

enum class EngineKind
{
    Mervosk,
    Random
};

// Runs an engine on a worker thread so the window never waits for it. The
// answer comes back as a signal on the thread that owns the runner. Starting
// again, stop() or destroying the runner abandons a search in progress.
class EngineRunner : public QObject
{
    Q_OBJECT
public:
    explicit EngineRunner(QObject *parent = nullptr);
    ~EngineRunner() override;

    void setSeed(std::uint32_t seed);

    // Thinks about the game's current position.
    void start(const Game &game, EngineKind kind, int depth);
    // Abandons the search; no move is reported.
    void stop();
    // Ends the search at once and reports the best move found so far.
    void moveNow();
    bool isThinking() const { return m_thinking; }

Q_SIGNALS:
    void moveFound(chess::Move move);
    // The engine had no move to offer (no legal move in the position).
    void failed();

private:
    void finish(std::uint64_t generation, Move move);
    void joinWorker();

    std::unique_ptr<Mervosk> m_mervosk; // used only by the worker
    std::mt19937 m_rng;                 // used only by the worker
    std::atomic<bool> m_stop{false};
    std::thread m_worker;
    std::uint64_t m_generation = 0;
    bool m_thinking = false;
};

} // namespace chess
