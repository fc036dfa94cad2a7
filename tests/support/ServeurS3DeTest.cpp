// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ServeurS3DeTest.h"

#include "Sending/Protocols/ReponseS3.h"
#include "Sending/Protocols/SignatureS3.h"
#include "platform/Network/SessionURL.h"
#include "support/AutoriteDeTest.h"
#include "support/ServeurHTTPSDeTest.h"

#include <QDateTime>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {
// The account is made by the first requests, which the server takes without a signature; the
// "iam" scope of the unchecked header routes them to its IAM service.
constexpr int requetesSansSignature = 3;

// Sends one IAM action as a form-encoded POST and returns the raw result; the caller checks the
// status.
ResultatDeTransfert iam(int port, const QString& action, const QList<std::pair<QString, QString>>& parametres)
{
    QUrlQuery corps;
    corps.addQueryItem(u"Action"_s, action);
    corps.addQueryItem(u"Version"_s, u"2010-05-08"_s);
    // Values are encoded beforehand because QUrlQuery leaves some characters, such as "+", as they
    // are, and a form decoder reads that one as a space. In the policy document, a quote becomes
    // %22.
    for (const auto& [nom, valeur] : parametres)
        corps.addQueryItem(nom, QString::fromLatin1(QUrl::toPercentEncoding(valeur)));
    RequeteURL requete;
    requete.methode = "POST";
    requete.adresse = QUrl(u"https://127.0.0.1:%1/"_s.arg(port));
    requete.entetes = {"Authorization: AWS4-HMAC-SHA256 Credential=x/20240101/us-east-1/iam/aws4_request, "
                       "SignedHeaders=host, Signature=0",
        "Content-Type: application/x-www-form-urlencoded"};
    requete.corps = corps.query(QUrl::FullyEncoded).toUtf8();
    return SessionURL::partagee().executer(requete);
}

} // namespace

ServeurS3DeTest::ServeurS3DeTest()
{
    // Must come before the first request, since preparerLeCompte() already talks to the server
    // over HTTPS.
    SessionURL::faireConfianceEnTest(ServeurHTTPSDeTest::autorite());
    const QString dossierDeLAutorite = AutoriteDeTest::dossier();
    // The server reads it from the environment it inherits.
    qputenv("INITIAL_NO_AUTH_ACTION_COUNT", QByteArray::number(requetesSansSignature));
    // The port is given to the lambda by `demarrer`, so the arguments can be built only then. An
    // empty result means that the server runs.
    echec_ = pair.demarrer(u"moto_server"_s, [&](int port) {
        return QStringList{u"-H"_s, u"127.0.0.1"_s, u"-p"_s, QString::number(port), u"-c"_s,
            dossierDeLAutorite + u"/server.pem"_s, u"-k"_s, dossierDeLAutorite + u"/server.key"_s};
    });
    if (echec_.isEmpty())
        echec_ = preparerLeCompte();
}

// Makes the user, its key and its policy, in that order, as the last two name the user. These
// three calls use up the whole unsigned allowance of requetesSansSignature; another unsigned call
// added here needs that constant raised too.
QString ServeurS3DeTest::preparerLeCompte()
{
    const ResultatDeTransfert utilisateur = iam(port(), u"CreateUser"_s, {{u"UserName"_s, u"photographe"_s}});
    const ResultatDeTransfert cle = iam(port(), u"CreateAccessKey"_s, {{u"UserName"_s, u"photographe"_s}});
    const ResultatDeTransfert politique = iam(port(), u"PutUserPolicy"_s,
        {{u"UserName"_s, u"photographe"_s}, {u"PolicyName"_s, u"tout"_s},
            {u"PolicyDocument"_s,
                uR"({"Version":"2012-10-17","Statement":[{"Effect":"Allow","Action":"*","Resource":"*"}]})"_s}});
    // The replies are checked after all three calls, in the order of sending, so the message tells
    // of the first refusal and not of one that follows from it.
    for (const ResultatDeTransfert* r : {&utilisateur, &cle, &politique}) {
        if (r->statut != 200)
            return u"moto_server refused the account: "_s + QString::number(r->statut) + u' ' + r->description
                + QString::fromUtf8(r->corps);
    }
    // Of the three replies, the one to CreateAccessKey carries the key pair; a missing tag leaves
    // the string empty.
    cleDAcces_ = texteDeBalise(u"AccessKeyId"_s, cle.corps).value_or(QString());
    cleSecrete_ = texteDeBalise(u"SecretAccessKey"_s, cle.corps).value_or(QString());
    return cleDAcces_.isEmpty() ? u"no access key in the reply"_s : QString();
}

QString ServeurS3DeTest::creerBucket(const QString& nom) const
{
    RequeteURL requete;
    requete.methode = "PUT";
    requete.adresse = QUrl(u"https://127.0.0.1:%1/%2"_s.arg(port()).arg(nom));
    // Signing comes last before sending, as the signature covers the request as it stands. The
    // hash is that of an empty body, which matches `corps` left unset.
    SignataireS3{cleDAcces_, cleSecrete_, u"us-east-1"_s}.signer(
        requete, empreinteDuCorpsVide(), QDateTime::currentDateTimeUtc());
    const ResultatDeTransfert reponse = SessionURL::partagee().executer(requete);
    if (reponse.statut == 200)
        return {};
    return u"bucket not made: "_s + QString::number(reponse.statut) + QString::fromUtf8(reponse.corps);
}
