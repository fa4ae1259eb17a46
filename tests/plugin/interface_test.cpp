#include "fakes.h"

#include <QUrlQuery>

namespace lmmindbox {
namespace {

void set(const char *key, const QString &value)
{
    Singleton<Config>::instance()->set(QString::fromLatin1(key), value);
}

class Envelope : public testing::Test
{
protected:
    ~Envelope() override { Singleton<Config>::instance()->clear(); }

    QList<std::pair<QString, QString>> sentQuery() const
    {
        return QUrlQuery(http.sentUrl).queryItems(QUrl::FullyDecoded);
    }

    FakeRestClient http;
};

TEST_F(Envelope, WithoutSettingsTheDefaultsGoOut)
{
    Interface client;
    client.sendRequest(u"Offline.GetCustomer"_s, {}, {});
    EXPECT_EQ(http.sentUrl.scheme(), u"https"_s);
    EXPECT_EQ(http.sentUrl.path(), u"/v3/operations/sync"_s);
    EXPECT_EQ(sentQuery(), (QList<std::pair<QString, QString>>{
                               {u"endpointId"_s, QString()},
                               {u"operation"_s, u"Offline.GetCustomer"_s},
                           }));
    EXPECT_EQ(http.sentHeaders, (QHash<QString, QString>{
                                    {u"Content-Type"_s, u"application/json; charset=utf-8"_s},
                                    {u"Accept"_s, u"application/json"_s},
                                    {u"Authorization"_s, u"Mindbox secretKey=\"\""_s},
                                }));
    EXPECT_EQ(http.sentBody, QJsonObject({{u"pointOfContact"_s, u"Offline"_s}}));
    EXPECT_TRUE(http.sentUrl.query().startsWith("endpointId=&"_L1));
    EXPECT_EQ(http.timeout, 5000);
    EXPECT_NE(http.logger, nullptr);
    EXPECT_FALSE(http.compactLogs);
}

TEST_F(Envelope, SettingsAreReadOnceAndOutweighTheBody)
{
    const auto odd = u"%1+a b&c=d%20%\"'#?;Ж\\"_s;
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
        EXPECT_EQ(sentQuery(), (QList<std::pair<QString, QString>>{
                                   {u"endpointId"_s, odd},
                                   {u"operation"_s, u"Offline.X"_s},
                                   {u"transactionId"_s, odd},
                               }));
        EXPECT_EQ(http.sentHeaders[u"Authorization"_s],
                  "Mindbox secretKey=\""_L1 + odd + QLatin1Char('"'));
        EXPECT_EQ(http.sentBody["pointOfContact"_L1], odd);
    }
    EXPECT_EQ(http.timeout, 2147483647000);
}

TEST_F(Envelope, AnAddressThatCannotBeReadIsRefusedInsteadOfRepaired)
{
    MockFactory<RestClient>::mocked = nullptr; // by the HTTP client itself
    constexpr int malformedAddress = 3;        // where the address is used it is 6 or 7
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
    EXPECT_EQ(sentQuery().at(1).second, operation);
    const QStringList failure = {u"E Статус: ProtocolError"_s, u"E Ошибка: busy"_s};
    EXPECT_EQ(LogCapture::take(),
              QStringList(u"D  выполнение метода 'Offline.GetCustomer'"_s) + failure +
                  QStringList(u"D  выполнение метода 'Offline.GetCustomer' -> 'Other'"_s) +
                  failure);
}

TEST_F(Envelope, EveryCustomerOperationHasItsNameAndBody)
{
    RecordingInterface client;
    http.httpCode = 207;
    const LogCapture log("lmmindbox");
    const auto phone = u" 7916 "_s;
    const auto code = u" 0012 "_s;
    CustomerEdit full;
    full.name = u"Анна"_s;
    full.phone = phone;
    full.birthday = QDate(1990, 3, 5);
    full.email = u"a@b"_s;
    CustomerEdit bare;
    bare.sex = Client::Sex::Male;

    // Nothing that was typed is trimmed.
    const struct
    {
        std::function<OperationResult()> call;
        const char *operation;
        const char *logLine;
        const char *body;
    } cases[] = {
        {[&] { return client.getCustomer(phone); }, "Offline.GetCustomer",
         "I Получение данных клиента", R"({"customer": {"mobilePhone": " 7916 "}})"},
        {[&] { return client.registerCustomer(full); }, "Offline.RegisterCustomer",
         "I Регистрация клиента",
         R"({"customer": {"mobilePhone": " 7916 ", "sex": "female", "firstName": "Анна",
             "birthDate": "05.03.1990", "email": "a@b"}})"},
        {[&] { return client.editCustomer(bare); }, "Offline.EditCustomer",
         "I Изменение данных клиента",
         R"({"customer": {"mobilePhone": "", "sex": "male", "firstName": ""}})"},
        {[&] { return client.checkMobilePhoneAuthCode(phone, code); },
         "Offline.CheckMobilePhoneAuthorizationCode",
         "I Проверка кода авторизации для номера ' 7916 '",
         R"({"customer": {"mobilePhone": " 7916 "}, "authentificationCode": " 0012 "})"},
        {[&] { return client.confirmMobilePhone(phone, code); }, "Offline.ConfirmMobilePhone",
         "I Подтверждение телефона ' 7916 ' кодом ' 0012 '",
         R"({"customer": {"mobilePhone": " 7916 "}, "smsConfirmation": {"code": " 0012 "}})"},
        {[&] { return client.resendMobilePhoneConfirmationCode(phone); },
         "Offline.ResendMobilePhoneConfirmationCode",
         "I Отправка кода для подтверждения номера ' 7916 '",
         R"({"customer": {"mobilePhone": " 7916 "}})"},
        {[&] { return client.emailConfirmationLetter(full.email); },
         "Offline.EmailConfirmationLetter", "I Подтверждение электронной почты",
         R"({"customer": {"email": "a@b"}})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.operation);
        LogCapture::take();
        EXPECT_EQ(c.call().httpCode, 207);
        EXPECT_EQ(LogCapture::take().constFirst(), QString::fromUtf8(c.logLine));
        EXPECT_EQ(client.sent, std::tuple(QString::fromUtf8(c.operation),
                                          QJsonDocument::fromJson(c.body).object(), QString()));
    }
}

} // namespace
} // namespace lmmindbox
