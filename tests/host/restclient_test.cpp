#include "support.h"
#include "wireserver.h"

#include <host/config.h>
#include <host/restclient.h>

#include <log4qt/logmanager.h>

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QUrl>

#include <curl/curl.h>

#include <vector>

namespace {

const QHash<QString, QString> headers{
    {QStringLiteral("Authorization"), QStringLiteral("Mindbox secretKey=\"k\"ey\\ü\"")}};

QUrl url(int port, const QString &scheme = QStringLiteral("http"))
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2/v3").arg(scheme).arg(port) +
                QStringLiteral("?a=%2B+%26"));
}

QJsonDocument document(const QString &text)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("text"), text}});
}

http::Response exchange(RestClient &client, const WireServer &server)
{
    client.send(url(server.port), document(QStringLiteral("привет")), headers);
    return client.getResponse();
}

} // namespace

TEST(RestClient, SendsOneRequestAsGivenAndKeepsTheConnection)
{
    const WireServer server({{okReply("{\"a\":[1]}")}});
    RestClient client;
    for (auto i = 0; i < 5; ++i) {
        const auto response = exchange(client, server);
        EXPECT_EQ(response.getHttpCode(), 200);
        EXPECT_EQ(response.getTransportCode(), 0);
        EXPECT_TRUE(response.responseObject().value(QStringLiteral("a")).isArray());
    }
    EXPECT_EQ(server.connections, 1);
    const auto received = server.received();
    EXPECT_TRUE(received.startsWith("POST /v3?a=%2B+%26 HTTP/1.1\r\n")) << received.toStdString();
    EXPECT_TRUE(received.contains("Authorization: Mindbox secretKey=\"k\"ey\\ü\"\r\n"));
    EXPECT_TRUE(received.endsWith("\r\n\r\n{\"text\":\"привет\"}"));
    EXPECT_FALSE(received.contains("Expect:"));
}

TEST(RestClient, GivesTheCodeOfEveryCompleteAnswerAndOfNoOther)
{
    struct Case
    {
        const char *name;
        Reply reply;
        int httpCode;
    };
    const QByteArray endless = "HTTP/1.1 200 OK\r\n\r\n"; // a body that lasts until the end
    std::vector<Case> cases{
        {"empty 500", {"HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n"}, 500},
        {"HTML", {"HTTP/1.1 502 Bad\r\nContent-Length: 4\r\n\r\n<p/>"}, 502},
        {"redirect",
         {"HTTP/1.1 307 Go\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 0\r\n\r\n"},
         307},
        {"dropped", {"", true}, 0},
        {"cut head", {"HTTP/1.1 200 OK\r\nContent-", true}, 0},
        {"cut body", {"HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n{\"a\":1}", true}, 0},
        {"cut chunk", {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\n{}", true}, 0},
        {"no HTTP", {"{\"a\":1}\r\n\r\n", true}, 0},
        {"too large", {endless + QByteArray(RestClient::maximumAnswerSize, ' '), true}, 0},
        {"endless head",
         {"HTTP/1.1 200 OK\r\n" + QByteArray("A: " + QByteArray(9999, 'a') + "\r\n").repeated(2000),
          true},
         0},
        {"more than JSON", {endless + R"({"status":"Success"} trailing)", true}, 200},
        {"no JSON", {endless + "{status: Success}", true}, 200},
        {"no JSON at its end", {endless + "[1}", true}, 200},
        {"no word of JSON", {endless + "[nope", true}, 200},
        {"no UTF-8", {endless + "{\"a\":\"\xD0\"}", true}, 200},
        {"too deep", {endless + QByteArray(2000, '[') + QByteArray(2000, ']'), true}, 200},
    };
    const QByteArray json = R"({"a" : [ "\u0416ж",-1.5e+3 ,true,false,null ] })";
    for (qsizetype size = 1; size < json.size(); ++size)
        cases.push_back({"cut JSON", {endless + json.left(size), true}, 0});
    for (const auto &[name, reply, httpCode] : cases) {
        SCOPED_TRACE(name);
        const WireServer server({reply});
        RestClient client;
        const auto response = exchange(client, server);
        EXPECT_EQ(response.getHttpCode(), httpCode);
        EXPECT_EQ(response.getTransportCode() == 0, httpCode != 0);
        EXPECT_TRUE(response.responseObject().isEmpty());
        EXPECT_TRUE(httpCode != 0 || response.getBody().isEmpty());
        EXPECT_EQ(server.requests, 1);
    }
}

TEST(RestClient, TimeoutBoundsTheWholeExchange)
{
    const WireServer dripping({{okReply("{}"), false, 200}});
    RestClient client;
    client.setTimeout(200);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(exchange(client, dripping).getTransportCode(), CURLE_OPERATION_TIMEDOUT);
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(client.getResponse().getHttpCode(), 0);
}

TEST(RestClient, ClosedPortIsNoAnswerAndTheNextExchangeWorks)
{
    RestClient client;
    client.setLogger(Log4Qt::LogManager::logger(QStringLiteral("resttest")));
    const LogCapture log;
    client.send(QUrl(QStringLiteral("http://u:hunter2@127.0.0.1:1/x")), document({}), headers);
    EXPECT_EQ(client.getResponse().getTransportCode(), CURLE_COULDNT_CONNECT);
    EXPECT_TRUE(LogCapture::has(QStringLiteral("http://127.0.0.1:1/x")));
    EXPECT_FALSE(LogCapture::has(QStringLiteral("hunter2")));
    const WireServer server({{okReply("{}")}});
    EXPECT_EQ(exchange(client, server).getHttpCode(), 200);
}

TEST(RestClient, ConnectionClosedWhileIdleCostsNothing)
{
    const WireServer server({{okReply("{}"), true}});
    RestClient client;
    for (auto i = 0; i < 3; ++i) {
        EXPECT_EQ(exchange(client, server).getHttpCode(), 200);
        while (server.closes <= i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(server.requests, 3);
}

TEST(RestClient, NeverRepeatsARequestWhoseBodyWasSent)
{
    const WireServer server({{okReply("{}")}, {"", true}, {okReply("{}")}});
    RestClient client;
    EXPECT_EQ(exchange(client, server).getHttpCode(), 200);
    EXPECT_EQ(exchange(client, server).getHttpCode(), 0);
    EXPECT_EQ(server.requests, 2);
    EXPECT_EQ(exchange(client, server).getHttpCode(), 200);
    EXPECT_EQ(server.requests, 3);
}

TEST(RestClient, RefusesInjectionAndForeignSchemes)
{
    const WireServer server({{okReply("{}")}});
    RestClient client;
    const std::vector values{QStringLiteral("a\r\nX: y"), QStringLiteral("a\nb"),
                             QStringLiteral("a\rb"), QString(QChar::Null)};
    for (const auto &value : values) {
        client.send(url(server.port), document({}), {{QStringLiteral("X"), value}});
        EXPECT_EQ(client.getResponse().getHttpCode(), 0);
        client.send(url(server.port), document({}), {{value, QStringLiteral("x")}});
        EXPECT_EQ(client.getResponse().getHttpCode(), 0);
    }
    for (const auto *text :
         {"file:///etc/passwd", "ftp://127.0.0.1/", "http:///x", "", "127.0.0.1"}) {
        client.send(QUrl(QLatin1String(text)), document({}), {});
        EXPECT_EQ(client.getResponse().getTransportCode(), CURLE_URL_MALFORMAT) << text;
    }
    EXPECT_EQ(server.connections, 0);
}

TEST(RestClient, LogHoldsBothBodiesWithoutKeyAndCodes)
{
    const WireServer server(
        {{okReply(R"({"errorMessage":"bad k\"ey\\ü","x":[{"code":"4711"}],"y":"seen"})")}});
    RestClient client;
    client.setLogger(Log4Qt::LogManager::logger(QStringLiteral("resttest")));
    const QJsonObject body{{QStringLiteral("authentificationCode"), QStringLiteral("4712")},
                           {QStringLiteral("name"), QStringLiteral("Анна %1")}};
    const LogCapture log("resttest");
    client.send(url(server.port), QJsonDocument(body), headers);
    EXPECT_TRUE(LogCapture::text().isEmpty());
    client.setCompactLogs(false);
    client.send(url(server.port), QJsonDocument(body), headers);

    EXPECT_TRUE(LogCapture::has(QStringLiteral("\"name\":\"Анна %1\"")));
    EXPECT_TRUE(LogCapture::has(QStringLiteral("HTTP 200")) &&
                LogCapture::has(QStringLiteral("seen")));
    for (const auto *secret : {"k\"ey", "k\\\"ey", "4711", "4712", "Authorization"})
        EXPECT_FALSE(LogCapture::has(QLatin1String(secret))) << secret;
    EXPECT_TRUE(server.received().contains("4712"));
}

TEST(RestClient, MissingAuthorityFileStopsHttpsWithAClearLine)
{
    auto *const config = Singleton<Config>::instance();
    config->set(QStringLiteral("Http:caFile"), QStringLiteral("/nowhere/ca.pem"));
    const LogCapture log;
    RestClient client;
    config->clear();
    EXPECT_TRUE(LogCapture::has(QStringLiteral("/nowhere/ca.pem")));
    const WireServer server({{okReply("{}")}});
    client.send(url(server.port, QStringLiteral("https")), document({}), {});
    EXPECT_EQ(client.getResponse().getTransportCode(), CURLE_SSL_CACERT_BADFILE);
}
