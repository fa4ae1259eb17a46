#include "fakes.h"

#include "tests/support/timezone.h"

namespace lmmindbox {
namespace {

void set(const char *key, const QString &value)
{
    Singleton<Config>::instance()->set(QLatin1String(key), value);
}

class Envelope : public testing::Test
{
protected:
    ~Envelope() override { Singleton<Config>::instance()->clear(); }

    FakeRestClient http;
};

TEST_F(Envelope, WithoutSettingsTheDefaultsGoOut)
{
    Interface client;
    client.sendRequest(u"Offline.GetCustomer"_s, {}, {});
    EXPECT_EQ(http.sentUrl.scheme(), u"https"_s);
    EXPECT_EQ(http.sentUrl.path(), u"/v3/operations/sync"_s);
    EXPECT_EQ(http.sentUrl.query(), u"endpointId=&operation=Offline.GetCustomer"_s);
    EXPECT_EQ(http.sentHeaders, (QHash<QString, QString>{
                                    {u"Content-Type"_s, u"application/json; charset=utf-8"_s},
                                    {u"Accept"_s, u"application/json"_s},
                                    {u"Authorization"_s, u"Mindbox secretKey=\"\""_s},
                                }));
    EXPECT_EQ(http.sentBody, json(R"({"pointOfContact": "Offline"})"));
    EXPECT_EQ(http.timeout, 5000);
    EXPECT_NE(http.logger, nullptr);
    EXPECT_FALSE(http.compactLogs);
}

TEST_F(Envelope, SettingsAreReadOnceAndOutweighTheBody)
{
    const auto odd = u"%1+a b&c=d%20%\"'#?;Ж\\\r\n"_s;
    const auto encoded = u"%251%2Ba%20b%26c%3Dd%2520%25%22%27%23%3F%3B%D0%96%5C%0D%0A"_s;
    set("LmMindbox:url", u"http://user:word@127.0.0.1:1/v3/operations/sync?old=1"_s);
    set("LmMindbox:endpoint", odd);
    set("LmMindbox:secretKey", odd);
    set("LmMindbox:pointOfContact", odd);
    set("LmMindbox:timeout", u"2147483647"_s);
    const LogCapture log("lmmindbox");
    Interface client;
    EXPECT_EQ(LogCapture::take().constFirst(),
              u"I  адрес сервера: http://127.0.0.1:1/v3/operations/sync?old=1"_s);
    Singleton<Config>::instance()->clear();

    for (int i = 0; i < 2; ++i) {
        client.sendRequest(u"Offline.X"_s, {{u"pointOfContact"_s, u"other"_s}}, odd);
        EXPECT_EQ(http.sentUrl.query(QUrl::FullyEncoded),
                  u"endpointId="_s + encoded + u"&operation=Offline.X&transactionId="_s + encoded);
        EXPECT_EQ(http.sentHeaders[u"Authorization"_s], u"Mindbox secretKey=\""_s + odd + u'"');
        EXPECT_EQ(http.sentBody["pointOfContact"_L1], odd);
    }
    EXPECT_EQ(http.timeout, 2147483647000);
}

TEST_F(Envelope, AnAddressThatCannotBeReadIsRefusedInsteadOfRepaired)
{
    MockFactory<RestClient>::mocked = nullptr; // uses the real HTTP client
    constexpr int malformedAddress = 3;        // a used address would give 6 or 7
    for (const auto *address : {"http://127.0.0.1:999999/sync", "http://127.0.0.1:80a3/sync",
                                "http://127.0.0.1 /sync", "http://user:word@127.0.0.1:-1/sync"}) {
        SCOPED_TRACE(address);
        set("LmMindbox:url", QString::fromUtf8(address));
        const auto result = Interface().sendRequest(u"Offline.X"_s, {}, {});
        EXPECT_EQ(result.status, OperationStatus::Error);
        EXPECT_TRUE(result.noConnection);
        EXPECT_EQ(result.transportCode, malformedAddress);
    }
}

TEST_F(Envelope, RedirectIsLoggedButNotFollowed)
{
    Interface client;
    const LogCapture log("lmmindbox");
    const auto operation = u"Offline.GetCustomer"_s;
    http.answer = R"({"status": "ProtocolError", "errorMessage": "busy"})";
    client.sendRequest(operation, {}, {});
    set("LmMindbox.Redirect:Offline.GetCustomer", u"Other"_s);
    client.sendRequest(operation, {}, {});
    EXPECT_TRUE(http.sentUrl.query().endsWith(operation));
    const QStringList failure = {u"E Статус: ProtocolError"_s, u"E Ошибка: busy"_s};
    EXPECT_EQ(LogCapture::take(),
              QStringList(u"D  выполнение метода 'Offline.GetCustomer'"_s) + failure +
                  QStringList(u"D  выполнение метода 'Offline.GetCustomer' -> 'Other'"_s) +
                  failure);
}

// The tests of the workflows see the other operations.
TEST_F(Envelope, OperationsOutsideTheWorkflowsHaveTheirNamesAndBodies)
{
    Interface client;
    http.httpCode = 207;
    const LogCapture log("lmmindbox");
    const auto sent = [&](const OperationResult &result, const QString &operation) {
        EXPECT_EQ(result.httpCode, 207);
        EXPECT_EQ(http.sentUrl.query(), u"endpointId=&operation="_s + operation);
        return LogCapture::take().constFirst();
    };
    EXPECT_EQ(sent(client.checkMobilePhoneAuthCode(u" 7916 "_s, u" 0012 "_s),
                   u"Offline.CheckMobilePhoneAuthorizationCode"_s),
              u"I Проверка кода авторизации для номера ' 7916 '"_s);
    EXPECT_EQ(http.sentBody,
              json(R"({"authentificationCode": " 0012 ", "customer": {"mobilePhone": " 7916 "},
                       "pointOfContact": "Offline"})"));
    const auto payload = json(R"({"order": 7})");
    const auto body = json(R"({"order": 7, "pointOfContact": "Offline"})");
    EXPECT_EQ(sent(client.createAuthorizedOrder(payload, true), u"Offline.CreateAuthorizedOrder"_s),
              u"I Создание заказа авторизованного клиента"_s);
    EXPECT_EQ(http.sentBody, body);
    EXPECT_EQ(sent(client.changeOrderStatus(payload, true), u"Offline.ChangeStatus"_s),
              u"I Изменение статуса заказа"_s);
    EXPECT_EQ(http.sentBody, body);
}

class OrderOperations : public Envelope
{
protected:
    FakeQueue queue;
    Interface client;
    LogCapture log{"lmmindbox"};
    const QJsonObject payload = {{u"order"_s, u"7"_s}};
};

TEST_F(OrderOperations, UnreachableServiceQueuesTheDatedCreationThenTheStatus)
{
    http.httpCode = 0;
    // Far from UTC, so that a local time would be noticed.
    const TimeZone zone("Asia/Kamchatka");
    const auto before = QDateTime::currentDateTimeUtc();
    EXPECT_TRUE(client.createAuthorizedOrder(payload, false).noConnection);
    const auto status = client.changeOrderStatus(payload, false);
    EXPECT_EQ(status.status, OperationStatus::Undefined);
    EXPECT_FALSE(status.noConnection);
    EXPECT_EQ(http.requests, 1);
    EXPECT_EQ(LogCapture::take().filter(u"I "_s),
              QStringList({u"I Создание заказа авторизованного клиента"_s,
                           u"I Отправка сообщения создания заказа в очередь"_s,
                           u"I Отправка сообщения подтверждения заказа в очередь"_s}));

    ASSERT_EQ(queue.messages.size(), 2);
    const auto text = queue.messages[0]["payload"_L1]["executionDateTimeUtc"_L1].toString();
    // Read as UTC: as a local time, the hour that summer time skips is invalid.
    const auto time = QDateTime::fromString(text + " UTC"_L1, u"dd.MM.yyyy HH:mm:ss t"_s);
    ASSERT_TRUE(time.isValid());
    EXPECT_GE(time, before.addSecs(-1)); // the text has no milliseconds
    EXPECT_LE(time, QDateTime::currentDateTimeUtc());
    auto dated = payload;
    dated.insert("executionDateTimeUtc"_L1, text);
    EXPECT_EQ(queue.messages, (QList<QJsonObject>{
                                  {{u"method"_s, u"create"_s}, {u"payload"_s, dated}},
                                  {{u"method"_s, u"change"_s}, {u"payload"_s, payload}},
                              }));
}

TEST_F(OrderOperations, AnythingButALostConnectionLeavesTheQueueEmpty)
{
    const std::tuple<int, const char *, bool> cases[] = {
        {200, R"({"order": {"processingStatus": "Processed"}})", true},
        {200, "", false},
        {500, R"({"status": "Success", "errorMessage": "x"})", false},
        {400, R"({"status": "ValidationError"})", false},
    };
    for (const auto &[httpCode, answer, isSuccess] : cases) {
        http.httpCode = httpCode;
        http.answer = answer;
        EXPECT_EQ(client.createAuthorizedOrder(payload, false).success(), isSuccess) << answer;
    }
    http.httpCode = 0;
    http.answer.clear();
    EXPECT_TRUE(client.createAuthorizedOrder(payload, true).noConnection);
    EXPECT_TRUE(client.changeOrderStatus(payload, true).noConnection);
    EXPECT_TRUE(queue.messages.isEmpty());
}

} // namespace
} // namespace lmmindbox
