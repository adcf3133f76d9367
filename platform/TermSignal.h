#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM, which ends the program from outside (a session that logs out, a
// shutdown, kill), as a Qt signal on the user-interface thread. The signal
// handler only writes a byte into a pipe; the event loop reads it there and
// emits Received, so nothing of Qt or of the program runs inside the handler.
// One instance at a time; its destruction gives SIGTERM its default action
// back.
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
