#include "exchange.h"
#include "support.h"

#include <host/serviceavailability.h>

#include <log4qt/logmanager.h>

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QRegularExpression>

#include <curl/curl.h>

#include <thread>
#include <vector>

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
        {"more than JSON", {endless + R"({"status":"Success"} trailing)", true}, 0},
        {"no JSON", {okReply("{status: Success}")}, 200},
        {"no JSON from the start", {endless + "<p/>", true}, 200},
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
        for (auto waits = 0; server.closes <= i; ++waits) {
            ASSERT_LT(waits, 10'000);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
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

TEST(RestClient, LogTellsEachExchangeInOneLineAndBothBodiesWithoutKeyAndCodes)
{
    const WireServer server({{okReply(
        R"({"status":"ValidationError","customer":{"processingStatus":"NotFound"},)"
        R"("validationMessages":[{"message":"bad k\"ey\\ü for 471200"}],"x":[{"code":"471100"}]})")}});
    set("LmMindbox:secretKey", QStringLiteral("k\"ey\\ü"));
    RestClient client;
    client.setLogger(Log4Qt::LogManager::logger(QStringLiteral("resttest")));
    const auto body = QJsonDocument::fromJson(
        R"({"authentificationCode":"471200","name":"Анна %1","order":{"ids":{"a":"001-7"}}})");
    const LogCapture log("resttest");
    const auto send = [&] {
        client.send(url(server.port), body, headers);
        return LogCapture::take();
    };
    const auto line = [](const char *purpose) {
        return QRegularExpression(
            QStringLiteral("^I %1 - 001-7: HTTP 200 in \\d+ ms, status ValidationError, customer "
                           "NotFound: bad \\*\\*\\* for \\*\\*\\*$")
                .arg(QLatin1String(purpose)));
    };
    EXPECT_EQ(send().filter(line("sale")).size(), 1);
    RestClient::setPurpose(RestClient::Purpose::Delivery);
    const auto compact = send();
    RestClient::setPurpose(RestClient::Purpose::Sale);
    EXPECT_EQ(compact.size(), 1);
    EXPECT_EQ(compact.filter(line("delivery")).size(), 1);
    client.setCompactLogs(false);
    const auto detailed = send().join(QLatin1Char('\n'));
    Singleton<Config>::instance()->clear();

    EXPECT_TRUE(detailed.contains(QStringLiteral("\"name\":\"Анна %1\"")));
    EXPECT_TRUE(detailed.contains(QStringLiteral(R"([{"code":"***"}])")));
    for (const auto *secret : {"k\"ey", "k\\\"ey", "471100", "471200", "Authorization"})
        EXPECT_FALSE(detailed.contains(QLatin1String(secret))) << secret;
    EXPECT_TRUE(server.received().contains("471200"));
}

TEST(RestClient, LineOfAnExchangeStaysShortWhateverTheServiceSays)
{
    const auto longText = QByteArray(100'000, 'x');
    const WireServer server(
        {{okReply(R"({"status":")" + longText + R"(","errorMessage":")" + longText +
                  R"(","a":{"processingStatus":")" + longText + "\"}}")}});
    RestClient client;
    client.setLogger(Log4Qt::LogManager::logger(QStringLiteral("resttest")));
    const LogCapture log;
    exchange(client, server);
    EXPECT_TRUE(LogCapture::has(QStringLiteral("HTTP 200 in")));
    EXPECT_LT(LogCapture::text().size(), 1'000);
}

TEST(RestClient, UsesAProxyForOthersThanLoopbackAndNamesItWithoutCredentials)
{
    const WireServer server({{okReply("{}")}});
    const WireServer proxy({{okReply("{}")}});
    const QUrl service(QStringLiteral("http://service.invalid/v3"));
    RestClient client;
    client.setLogger(Log4Qt::LogManager::logger(QStringLiteral("resttest")));
    const LogCapture log;
    qputenv("http_proxy", "http://u:hunter2@127.0.0.1:1");
    EXPECT_EQ(exchange(client, server).getHttpCode(), 200);
    client.send(service, document({}), {});
    EXPECT_EQ(client.getResponse().getHttpCode(), 0);
    EXPECT_TRUE(LogCapture::has(QStringLiteral("http_proxy sets the proxy http://127.0.0.1:1")));

    Singleton<ServiceAvailability>::instance()->clear();
    set("Http:proxy", QStringLiteral("u:hunter2@127.0.0.1:%1").arg(proxy.port));
    client.send(service, document({}), {});
    EXPECT_EQ(client.getResponse().getHttpCode(), 200);
    EXPECT_TRUE(proxy.received().startsWith("POST http://service.invalid/v3 HTTP/1.1\r\n"));
    set("Http:proxy", QStringLiteral("http://u:hunter2@127.0.0.1:port"));
    client.send(service, document({}), {});
    EXPECT_TRUE(LogCapture::has(QStringLiteral("Http:proxy sets the proxy http://127.0.0.1:port")));
    EXPECT_FALSE(LogCapture::has(QStringLiteral("hunter2")));
    qunsetenv("http_proxy");
    Singleton<Config>::instance()->clear();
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
