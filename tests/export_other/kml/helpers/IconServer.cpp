// IconServer.cpp: the loopback HTTP server of the icon picker's tests.
#include "IconServer.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// Answers HTTP requests on the loopback interface with replies prepared by the tests, and makes
// the small PNG and GIF images that can serve as their bodies. Set files an answer under its path;
// Accept hooks every new connection to Read, which gathers the request head per socket, records
// the path and sends the filed answer or a 404. Answers are looked up when the request arrives, so
// Set must come before it. Everything runs on signals, so the server's thread has to handle events
// for a client to get its reply.
cIconServer::cIconServer()
{
    server_ = new QTcpServer(this);
    // Port 0 lets the system pick a free port; Port() then tells which one, so servers running
    // side by side do not collide.
    server_->listen(QHostAddress::LocalHost, 0);
    connect(server_, &QTcpServer::newConnection, this, &cIconServer::Accept);
}

cIconServer::~cIconServer() = default;

quint16 cIconServer::Port() const
{
    return server_->serverPort();
}

QString cIconServer::Address(const QString& path) const
{
    // The path goes in last, so a sequence such as %20 inside it is not taken for a place marker.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(path);
}

void cIconServer::Set(const QString& path, const Answer& answer)
{
    answers_[path] = answer;
}

void cIconServer::Set(const QString& path, const QByteArray& body)
{
    Answer answer;
    answer.Body = body;
    answers_[path] = answer;
}

void cIconServer::Accept()
{
    // One signal may stand for several waiting connections, so the queue is emptied until it gives
    // null.
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        // Counted before a byte arrives: a client that connects and sends nothing is in
        // connections_ but not in requests_.
        ++connections_;
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Read(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // The entry goes before the socket does; a stale key could hand its old bytes to a
            // later socket at the same address. The deletion is deferred because the socket is
            // still emitting this signal.
            received_.remove(socket);
            socket->deleteLater();
        });
    }
}

void cIconServer::Read(QTcpSocket* socket)
{
    QByteArray& received = received_[socket];
    // A head may come in several pieces, so the bytes add up until its empty line is there.
    received += socket->readAll();
    if (silent_)
        return;
    // One request at a time: its head ends with an empty line; GET has no body.
    for (int end = received.indexOf("\r\n\r\n"); end >= 0; end = received.indexOf("\r\n\r\n")) {
        const QByteArray head = received.left(end);
        received.remove(0, end + 4);
        const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
        const QString path = words.size() >= 2 ? QString::fromLatin1(words[1]) : QString();
        requests_ << path;
        Answer answer;
        if (answers_.contains(path))
            answer = answers_.value(path);
        else
            answer.Status = 404;
        // Any status other than 200 and 404 gets the words of a redirection.
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.Status)
            + (answer.Status == 200 ? " OK" : answer.Status == 404 ? " Not Found" : " Moved") + "\r\n";
        if (!answer.Location.isEmpty())
            reply += "Location: " + answer.Location + "\r\n";
        if (answer.WithLength)
            reply += "Content-Length: " + QByteArray::number(answer.Body.size()) + "\r\n";
        reply += "Connection: close\r\n\r\n";
        if (answer.DripMs <= 0) {
            socket->write(reply + answer.Body);
            // The close waits until the written bytes have gone out, so the reply is not cut.
            socket->disconnectFromHost();
            return;
        }
        socket->write(reply);
        // As a child of the socket the timer dies with it when the client hangs up midway.
        auto* drip = new QTimer(socket);
        // The lambda keeps its own body and position. With 3 bytes and DripMs 50, they leave at
        // about 50, 100 and 150 ms, and the fourth tick closes.
        connect(drip, &QTimer::timeout, socket, [socket, drip, body = answer.Body, sent = 0]() mutable {
            if (sent >= body.size()) {
                drip->stop();
                socket->disconnectFromHost();
                return;
            }
            socket->write(body.mid(sent++, 1));
        });
        drip->start(answer.DripMs);
        return;
    }
}

QByteArray PngIcon(int width, int height, const QColor& colour, QChar letter)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is encoded.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colour.darker(180), 2));
        painter.setBrush(colour);
        // The pen is 2 wide, 1 of it outside the outline: at width 32 the ring reaches from 0.5 to
        // 31.5 and is not clipped.
        painter.drawEllipse(QRectF(1.5, 1.5, width - 3.0, height - 3.0));
        if (!letter.isNull()) {
            QFont font = painter.font();
            font.setPixelSize(std::max(8, std::min(width, height) / 2));
            font.setBold(true);
            painter.setFont(font);
            painter.setPen(Qt::white);
            painter.drawText(QRect(0, 0, width, height), Qt::AlignCenter, QString(letter));
        }
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

namespace {

// Low byte first: 300 (0x012C) gives 2C 01. Bits above the sixteenth are lost.
void AppendLittle16(QByteArray& data, int value)
{
    data += char(value & 0xFF);
    data += char((value >> 8) & 0xFF);
}

} // namespace

QByteArray GifIcon(int width, int height, const QColor& colour)
{
    QByteArray data("GIF89a");
    AppendLittle16(data, width);
    AppendLittle16(data, height);
    data += char(0xF1); // a global table of 4 colours
    data += char(0);
    data += char(0);
    // The order sets the pixel values: 0 is the colour, 1 the black of the frame. White and gray
    // only fill the table up to its four entries.
    for (const QColor& entry : {colour, QColor(Qt::black), QColor(Qt::white), QColor(Qt::gray)}) {
        data += char(entry.red());
        data += char(entry.green());
        data += char(entry.blue());
    }
    data += char(0x2C);
    AppendLittle16(data, 0);
    AppendLittle16(data, 0);
    AppendLittle16(data, width);
    AppendLittle16(data, height);
    data += char(0);
    // LZW with 2-bit pixels: every code 3 bits wide, the table cleared every
    // two pixels before it can grow to 4-bit codes.
    const int clear = 4, end = 5;
    QByteArray packed;
    quint32 bits = 0;
    int count = 0;
    // Codes are packed from the low bits up. The first three, 4, 1 and 1, make 4 + 8 + 64 = 76:
    // byte 0x4C leaves and one bit waits for the next code.
    auto put = [&](int code) {
        bits |= quint32(code) << count;
        count += 3;
        while (count >= 8) {
            packed += char(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    int inRun = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (inRun == 0)
                put(clear);
            // The frame is two pixels thick: at width 16, columns 0, 1, 14 and 15. An icon up to 4
            // pixels wide or high is all frame.
            const bool frame = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
            put(frame ? 1 : 0);
            inRun = (inRun + 1) % 2;
        }
    }
    put(end);
    if (count > 0)
        packed += char(bits & 0xFF);
    data += char(2);
    // A block's length is one byte, so 600 packed bytes go out as 255, 255 and 90.
    for (int at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        data += char(block.size());
        data += block;
    }
    data += char(0);
    data += char(0x3B);
    return data;
}
