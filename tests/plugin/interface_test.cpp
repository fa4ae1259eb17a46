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
    client.sendRequest(QStringLiteral("Offline.GetCustomer"), {}, {});
    EXPECT_EQ(http.sentUrl.scheme(), QStringLiteral("https"));
    EXPECT_EQ(http.sentUrl.path(), QStringLiteral("/v3/operations/sync"));
    EXPECT_EQ(sentQuery(), (QList<std::pair<QString, QString>>{
                               {QStringLiteral("endpointId"), QString()},
                               {QStringLiteral("operation"), QStringLiteral("Offline.GetCustomer")},
                           }));
    EXPECT_EQ(
        http.sentHeaders,
        (QHash<QString, QString>{
            {QStringLiteral("Content-Type"), QStringLiteral("application/json; charset=utf-8")},
            {QStringLiteral("Accept"), QStringLiteral("application/json")},
            {QStringLiteral("Authorization"), QStringLiteral("Mindbox secretKey=\"\"")},
        }));
    EXPECT_EQ(http.sentBody,
              QJsonObject({{QStringLiteral("pointOfContact"), QStringLiteral("Offline")}}));
    EXPECT_TRUE(http.sentUrl.query().startsWith(QLatin1String("endpointId=&")));
    EXPECT_EQ(http.timeout, 5000);
    EXPECT_NE(http.logger, nullptr);
    EXPECT_FALSE(http.compactLogs);
}

TEST_F(Envelope, SettingsAreReadOnceAndOutweighTheBody)
{
    const auto odd = QStringLiteral("%1+a b&c=d%20%\"'#?;Ж\\");
    set("LmMindbox:url", QStringLiteral("http://user:word@127.0.0.1:1/v3/operations/sync?old=1"));
    set("LmMindbox:endpoint", odd);
    set("LmMindbox:secretKey", odd);
    set("LmMindbox:pointOfContact", odd);
    set("LmMindbox:timeout", QStringLiteral("2147483647"));
    const LogCapture log("lmmindbox");
    Interface client;
    EXPECT_EQ(LogCapture::take().constFirst(),
              QStringLiteral("I  адрес сервера: http://127.0.0.1:1/v3/operations/sync?old=1"));
    Singleton<Config>::instance()->clear();

    for (int i = 0; i < 2; ++i) {
        client.sendRequest(QStringLiteral("Offline.X"),
                           {{QStringLiteral("pointOfContact"), QStringLiteral("other")}}, odd);
        EXPECT_EQ(sentQuery(), (QList<std::pair<QString, QString>>{
                                   {QStringLiteral("endpointId"), odd},
                                   {QStringLiteral("operation"), QStringLiteral("Offline.X")},
                                   {QStringLiteral("transactionId"), odd},
                               }));
        EXPECT_EQ(http.sentHeaders[QStringLiteral("Authorization")],
                  QLatin1String("Mindbox secretKey=\"") + odd + QLatin1Char('"'));
        EXPECT_EQ(http.sentBody[QLatin1String("pointOfContact")], odd);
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
        const auto result = Interface().sendRequest(QStringLiteral("Offline.X"), {}, {});
        EXPECT_EQ(result.status, OperationStatus::Error);
        EXPECT_TRUE(result.noConnection);
        EXPECT_EQ(result.transportCode, malformedAddress);
    }
}

TEST_F(Envelope, RedirectIsLoggedButNotFollowed)
{
    Interface client;
    const LogCapture log("lmmindbox");
    const auto operation = QStringLiteral("Offline.GetCustomer");
    http.answer = R"({"status": "ProtocolError", "errorMessage": "busy"})";
    client.sendRequest(operation, {}, {});
    set("LmMindbox.Redirect:Offline.GetCustomer", QStringLiteral("Other"));
    client.sendRequest(operation, {}, {});
    EXPECT_EQ(sentQuery().at(1).second, operation);
    const QStringList failure = {QStringLiteral("E Статус: ProtocolError"),
                                 QStringLiteral("E Ошибка: busy")};
    EXPECT_EQ(
        LogCapture::take(),
        QStringList(QStringLiteral("D  выполнение метода 'Offline.GetCustomer'")) + failure +
            QStringList(QStringLiteral("D  выполнение метода 'Offline.GetCustomer' -> 'Other'")) +
            failure);
}

TEST_F(Envelope, EveryCustomerOperationHasItsNameAndBody)
{
    RecordingInterface client;
    http.httpCode = 207;
    const LogCapture log("lmmindbox");
    const auto phone = QStringLiteral("79160000001");
    const auto code = QStringLiteral("0012");
    CustomerEdit full;
    full.name = QStringLiteral("Анна");
    full.phone = phone;
    full.birthday = QDate(1990, 3, 5);
    full.email = QStringLiteral("a@b");
    CustomerEdit bare;
    bare.sex = Client::Sex::Male;

    const struct
    {
        std::function<OperationResult()> call;
        const char *operation;
        const char *logLine;
        const char *body;
    } cases[] = {
        {[&] { return client.getCustomer(phone); }, "Offline.GetCustomer",
         "I Получение данных клиента", R"({"customer": {"mobilePhone": "79160000001"}})"},
        {[&] { return client.registerCustomer(full); }, "Offline.RegisterCustomer",
         "I Регистрация клиента",
         R"({"customer": {"mobilePhone": "79160000001", "sex": "female", "firstName": "Анна",
             "birthDate": "05.03.1990", "email": "a@b"}})"},
        {[&] { return client.editCustomer(bare); }, "Offline.EditCustomer",
         "I Изменение данных клиента",
         R"({"customer": {"mobilePhone": "", "sex": "male", "firstName": ""}})"},
        {[&] { return client.checkMobilePhoneAuthCode(phone, code); },
         "Offline.CheckMobilePhoneAuthorizationCode",
         "I Проверка кода авторизации для номера '79160000001'",
         R"({"customer": {"mobilePhone": "79160000001"}, "authentificationCode": "0012"})"},
        {[&] { return client.confirmMobilePhone(phone, code); }, "Offline.ConfirmMobilePhone",
         "I Подтверждение телефона '79160000001' кодом '0012'",
         R"({"customer": {"mobilePhone": "79160000001"}, "smsConfirmation": {"code": "0012"}})"},
        {[&] { return client.resendMobilePhoneConfirmationCode(phone); },
         "Offline.ResendMobilePhoneConfirmationCode",
         "I Отправка кода для подтверждения номера '79160000001'",
         R"({"customer": {"mobilePhone": "79160000001"}})"},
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
