#pragma once
// IconServer.h: cIconServer, a small HTTP server on the loopback interface
// for the icon picker's tests and pictures: it answers the paths it was given
// (the list file, the icons), 404 for the others, and counts what it gets.
// Also the makers of small PNG and GIF icons.
#include <QByteArray>
#include <QColor>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

class cIconServer : public QObject {
    Q_OBJECT
public:
    struct Answer {
        int Status = 200;
        QByteArray Body;
        QByteArray Location;      // a redirection's target
        bool WithLength = true;   // false: the body ends when the connection closes
        int DripMs = 0;           // > 0: the body sent one byte at a time, this far apart
    };

    // Listens on 127.0.0.1, on a free port.
    cIconServer();
    ~cIconServer() override;

    quint16 Port() const;
    // "http://127.0.0.1:<port>" followed by path.
    QString Address(const QString& path) const;
    // The answer to GET path (path as in the request line, e.g. "/icons/a.png").
    void Set(const QString& path, const Answer& answer);
    void Set(const QString& path, const QByteArray& body);
    // Accept connections and never answer them.
    void SetSilent(bool silent) { silent_ = silent; }

    int Connections() const { return connections_; }
    // The paths asked for, in order.
    QStringList Requests() const { return requests_; }
    // How many times path was asked for.
    int RequestsOf(const QString& path) const { return requests_.count(path); }

private:
    void Accept();
    void Read(QTcpSocket* socket);

    QTcpServer* server_ = nullptr;
    QMap<QString, Answer> answers_;
    QMap<QTcpSocket*, QByteArray> received_;
    QStringList requests_;
    int connections_ = 0;
    bool silent_ = false;
};

// A width × height PNG icon: a disc of the colour on a transparent ground
// with a dark ring, and the letter in its middle.
QByteArray PngIcon(int width, int height, const QColor& colour, QChar letter = QChar());
// A width × height GIF icon: a square of the colour framed in black.
QByteArray GifIcon(int width, int height, const QColor& colour);
