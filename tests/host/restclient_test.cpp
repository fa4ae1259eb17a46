#include "exchange.h"

#include <QRegularExpression>

#include <thread>
#include <vector>

TEST(RestClient, SendsOneRequestAsGivenAndKeepsTheConnection)
{
    const WireServer server({{okReply("{\"a\":[1]}")}});
    LoggingClient client;
    for (const auto &text : {QString(2 << 20, u'x'), u"привет"_s}) {
        const auto response = client.ask(url(server.port), document(text));
        EXPECT_EQ(response.getHttpCode(), 200);
        EXPECT_TRUE(response.responseObject()["a"_L1].isArray());
    }
    EXPECT_EQ(server.connections, 1);
    const auto received = server.received();
    EXPECT_TRUE(received.startsWith("POST /v3?a=%2B+%26 HTTP/1.1\r\n")) << received.toStdString();
    EXPECT_TRUE(received.contains("Authorization: Mindbox secretKey=\"k\"ey\\ü\"\r\n"));
    EXPECT_TRUE(received.endsWith("\r\n\r\n{\"text\":\"привет\"}"));
    EXPECT_FALSE(received.contains("Upgrade"));
    EXPECT_FALSE(received.contains("Expect:"));
}

TEST(RestClient, GivesTheCodeOfEveryCompleteAnswerAndOfNoOther)
{
    const QByteArray head = "HTTP/1.1 200 OK\r\n";
    const auto chunked = head + "Transfer-Encoding: chunked\r\n\r\n";
    const auto endless = head + "\r\n"; // the body ends with the connection
    const auto longLine = "A: " + QByteArray(9999, 'a') + "\r\n";
    std::vector<std::pair<Reply, int>> cases{
        {{"HTTP/1.1 500 Oops\r\nContent-Length: 0\r\n\r\n"}, 500},
        {{"HTTP/1.1 502 Bad\r\nContent-Length: 4\r\n\r\n<p/>"}, 502},
        {{"HTTP/1.1 307 Go\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 0\r\n\r\n"}, 307},
        {{"", true}, 0},
        {{head + "Content-", true}, 0},
        {{head + "Content-Length: 9\r\n\r\n{\"a\":1}", true}, 0},
        {{chunked + "9\r\n{}", true}, 0},
        {{chunked + "2\r\n{}\r\n0\r\nX-Sum: 7", true}, 0},
        {{chunked + "2\r\n{}\r\n0\r\nX-Sum: 7\r\n\r\n"}, 200},
        {{chunked + "0\r\nX-Sum: 7\r\nX-B: c\r\n\r\n"}, 200},
        {{"HTTP/1.1 103 Early\r\nA: b\r\n\r\n" + okReply("{}")}, 200},
        {{"{\"a\":1}\r\n\r\n", true}, 0},
        {{endless + QByteArray(RestClient::maximumAnswerSize, ' '), true}, 0},
        {{head + longLine.repeated(2000), true}, 0},
        {{endless + R"({"status":"Success"} trailing)", true}, 0},
        {{okReply("{status: Success}")}, 200},
        {{endless + "<p/>", true}, 200},
    };
    const QByteArray json = R"({"a" : [ "\u0416ж",-1.5e+3 ,true,false,null ] })";
    for (qsizetype size = 1; size < json.size(); ++size)
        cases.push_back({{endless + json.left(size), true}, 0});
    for (const auto &[reply, httpCode] : cases) {
        SCOPED_TRACE(reply.bytes.left(80).toStdString());
        const WireServer server({reply});
        const auto response = LoggingClient().ask(server);
        EXPECT_EQ(response.getHttpCode(), httpCode);
        EXPECT_EQ(response.getTransportCode() == 0, httpCode != 0);
        EXPECT_TRUE(response.responseObject().isEmpty());
        EXPECT_TRUE(httpCode != 0 || response.getBody().isEmpty());
        EXPECT_EQ(server.requests, 1);
    }
}

TEST(RestClient, RepeatsARequestOnlyWhenTheKeptConnectionHadEndedBeforeIt)
{
    const WireServer server({{okReply("{}")}, {"", true}, {okReply("{}"), true}});
    LoggingClient client;
    EXPECT_EQ(client.ask(server).getHttpCode(), 200);
    EXPECT_EQ(client.ask(server).getHttpCode(), 0);
    EXPECT_EQ(server.requests, 2);
    for (auto closes = 2; closes < 5; ++closes) {
        EXPECT_EQ(client.ask(server).getHttpCode(), 200);
        while (server.closes < closes)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(server.requests, 5);
}

TEST(RestClient, RefusesInjectionAndForeignSchemes)
{
    const WireServer server({{okReply("{}")}});
    LoggingClient client;
    for (const auto &value : {u"a\r\nX: y"_s, u"a\nb"_s, u"a\rb"_s, u"a\n"_s,
                              QChar(0xD800) + u"\r\nX: y"_s, QString(QChar::Null)}) {
        for (const auto &header : {std::pair(u"X"_s, value), std::pair(value, u"x"_s)}) {
            client.send(url(server.port), document({}), {header});
            EXPECT_EQ(client.getResponse().getHttpCode(), 0);
        }
    }
    for (const auto &text :
         {u"file:///etc/passwd"_s, u"ftp://127.0.0.1/"_s, u"http:///x"_s, u""_s, u"127.0.0.1"_s})
        EXPECT_EQ(client.ask(QUrl(text)).getTransportCode(), CURLE_URL_MALFORMAT)
            << qPrintable(text);
    EXPECT_EQ(server.connections, 0);
}

TEST(RestClient, LogTellsEachExchangeInOneShortLineAndBothBodiesWithoutKeyAndCodes)
{
    const auto longText = QByteArray(100'000, 'x');
    const auto answer = QByteArray(
        R"({"status":"ValidationError","customer":{"processingStatus":"NotFound"},)"
        R"("validationMessages":[{"message":"bad k\"ey\\ü for 471200"},{"message":"%"}]})");
    const WireServer server(
        {{okReply(QByteArray(answer).replace('%', longText))}, {okReply(answer)}});
    set("LmMindbox:secretKey", u"k\"ey\\ü"_s);
    LoggingClient client;
    const auto body = QJsonDocument::fromJson(
        R"({"authentificationCode":"471200","name":"Анна %1","order":{"ids":{"a":"001-7"}}})");
    const LogCapture log("resttest");
    const auto lines = [&] {
        client.ask(url(server.port), body);
        return LogCapture::take();
    };
    const auto line = [](const char *purpose) {
        return QRegularExpression(
            u"^I %1 - 001-7: HTTP 200 in \\d+ ms, status ValidationError, customer NotFound: "
            "bad \\*\\*\\* for \\*\\*\\*; .{1,500}$"_s.arg(QLatin1String(purpose)));
    };
    EXPECT_EQ(lines().filter(line("sale")).size(), 1);
    RestClient::setPurpose(RestClient::Purpose::Delivery);
    const auto compact = lines();
    RestClient::setPurpose(RestClient::Purpose::Sale);
    EXPECT_EQ(compact.size(), 1);
    EXPECT_EQ(compact.filter(line("delivery")).size(), 1);
    client.setCompactLogs(false);
    const auto detailed = lines().join(u'\n');
    Singleton<Config>::instance()->clear();

    EXPECT_TRUE(detailed.contains(u"\"name\":\"Анна %1\""_s));
    for (const auto *secret : {"k\"ey", "k\\\"ey", "471200", "Authorization"})
        EXPECT_FALSE(detailed.contains(QLatin1String(secret))) << secret;
    EXPECT_TRUE(server.received().contains("471200"));
}

TEST(RestClient, UsesAProxyForOthersThanLoopbackAndLogsNoCredentialsOfAnAddress)
{
    const WireServer server({{okReply("{}")}});
    const WireServer proxy(
        {{okReply("{}")}, {"HTTP/1.1 407 Log in\r\nContent-Length: 2\r\n\r\n{}"}});
    const QUrl service(u"http://service.invalid/v3"_s);
    const LogCapture log;
    QStringList lines;
    const auto ask = [&lines](const QUrl &url) {
        Singleton<ServiceAvailability>::instance()->clear();
        const auto code = LoggingClient().ask(url).getHttpCode();
        lines = LogCapture::take();
        EXPECT_TRUE(lines.filter(u"hunter2"_s).isEmpty()) << lines.join(u' ').toStdString();
        return code;
    };
    EXPECT_EQ(ask(QUrl(u"http://u:hunter2@127.0.0.1:1/x"_s)), 0);
    EXPECT_EQ(lines.filter(u"http://127.0.0.1:1/x"_s).size(), 1);
    qputenv("http_proxy", "http://u:hunter2@127.0.0.1:1");
    EXPECT_EQ(ask(url(server.port)), 200);
    EXPECT_EQ(ask(service), 0);
    EXPECT_EQ(lines.filter(u"connect to 127.0.0.1 port 1"_s).size(), 1);

    set("Http:proxy", u"u:hunter2@127.0.0.1:%1"_s.arg(proxy.port));
    EXPECT_EQ(ask(service), 200);
    EXPECT_TRUE(proxy.received().startsWith("POST http://service.invalid/v3 HTTP/1.1\r\n"));
    for (const auto &[url, code] :
         {std::pair(service, 407), std::pair(QUrl(u"https://service.invalid/v3"_s), 0)}) {
        EXPECT_EQ(ask(url), code);
        const QRegularExpression named(u"407.*127\\.0\\.0\\.1 port %1"_s.arg(proxy.port));
        EXPECT_EQ(lines.filter(named).size(), 1);
    }
    for (const auto *exceptions : {"other,service.invalid", "*"}) {
        qputenv("no_proxy", exceptions);
        EXPECT_EQ(ask(service), 0) << exceptions;
        EXPECT_EQ(lines.filter(u"resolve host"_s).size(), 1) << lines.join(u' ').toStdString();
    }
    qunsetenv("no_proxy");
    qunsetenv("http_proxy");
    set("Http:proxy", u"http://u:hunter2@127.0.0.1:port"_s);
    EXPECT_EQ(ask(service), 0);
    Singleton<Config>::instance()->clear();
    Singleton<ServiceAvailability>::instance()->clear();
}

TEST(RestClient, MissingAuthorityFileStopsHttpsWithAClearLine)
{
    set("Http:caFile", u"/nowhere/ca.pem"_s);
    const LogCapture log;
    LoggingClient client;
    Singleton<Config>::instance()->clear();
    EXPECT_TRUE(LogCapture::has(u"/nowhere/ca.pem"_s));
    const WireServer server({{okReply("{}")}});
    EXPECT_EQ(client.ask(url(server.port, u"https"_s)).getTransportCode(),
              CURLE_SSL_CACERT_BADFILE);
}
