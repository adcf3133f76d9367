#pragma once

#include <QObject>

class QSocketNotifier;

// The signals that end the program from outside, as a Qt signal on the
// user-interface thread: SIGTERM (a session that logs out, a shutdown, kill),
// SIGINT (Ctrl+C in the terminal that started the program) and SIGHUP (that
// terminal closed). The signal handler only writes a byte into a pipe; the
// event loop reads it there and emits Received, so nothing of Qt or of the
// program runs inside the handler. A signal the program was started with
// ignored (nohup ignores SIGHUP) stays ignored, as the starter asked.
// One instance at a time; its destruction gives each signal its action back.
class TermSignal : public QObject {
    Q_OBJECT
public:
    explicit TermSignal(QObject *parent = nullptr);
    ~TermSignal() override;
    TermSignal(const TermSignal &) = delete;
    TermSignal &operator=(const TermSignal &) = delete;

signals:
    void Received();

private:
    void Drain();

    QSocketNotifier *m_notifier = nullptr;
};
