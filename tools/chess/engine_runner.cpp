#include "tools/chess/engine_runner.h"

#include <QMetaObject>

namespace chess {

EngineRunner::EngineRunner(QObject *parent)
    : QObject(parent), m_mervosk(std::make_unique<Mervosk>()), m_rng(std::random_device{}())
{
}

EngineRunner::~EngineRunner()
{
    m_stop = true;
    joinWorker();
}

void EngineRunner::setSeed(std::uint32_t seed)
{
    stop();
    joinWorker();
    m_rng.seed(seed);
    m_mervosk->setSeed(seed);
}

void EngineRunner::joinWorker()
{
    if (m_worker.joinable())
        m_worker.join();
}

void EngineRunner::start(const Game &game, EngineKind kind, int depth)
{
    // An abandoned search notices the flag within a few thousand nodes, so
    // this join is short.
    stop();
    joinWorker();
    m_stop = false;
    m_thinking = true;
    const std::uint64_t generation = ++m_generation;
    m_worker = std::thread(
        [this, generation, kind, depth, pos = game.position(), history = game.reversibleHistory()] {
            Move move;
            if (kind == EngineKind::Random)
                move = randomLegalMove(pos, m_rng);
            else
                move = m_mervosk->search(pos, history, depth, m_stop).best;
            // Queued to this object: dropped by Qt if the runner is gone.
            QMetaObject::invokeMethod(
                this, [this, generation, move] { finish(generation, move); }, Qt::QueuedConnection);
        });
}

void EngineRunner::stop()
{
    if (!m_thinking)
        return;
    ++m_generation; // the answer, when it comes, is for nobody
    m_stop = true;
    m_thinking = false;
}

void EngineRunner::moveNow()
{
    if (m_thinking)
        m_stop = true;
}

void EngineRunner::finish(std::uint64_t generation, Move move)
{
    if (generation != m_generation)
        return;
    joinWorker();
    m_thinking = false;
    if (move.isNull())
        Q_EMIT failed();
    else
        Q_EMIT moveFound(move);
}

} // namespace chess
