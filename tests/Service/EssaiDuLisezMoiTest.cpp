// SPDX-License-Identifier: GPL-3.0-or-later
// The README's "Trying it" steps, taken as a newcomer takes them, as far as they go without a
// display: its own command lines, read from README.md, make the certificates, start the stand-in,
// write the preferences that the program's settings then read, and ask the stand-in for the
// sign-in code; the service the settings name signs in with it, analyses three photos and
// translates them. The system's trust of the stand-in's authority, which the README has the user
// grant, is granted here through the test authority option of the URL session.
#include "Models/Reglages/AppSettings.h"
#include "Service/PVClient.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Network/SessionURL.h"
#include "support/CheminsDesTests.h"
#include "support/ImagesDeTest.h"
#include "support/StandInDuService.h"

#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

QString sources()
{
    return QFile::decodeName(CheminsDesTests::sources());
}

// The commands of the README's "Trying it" section: its indented lines, a line that ends with
// "\" joined to the next.
QStringList commandesDeLEssai()
{
    QFile fichier(sources() + u"/README.md"_s);
    if (!fichier.open(QIODevice::ReadOnly))
        return {};
    QStringList commandes;
    bool dansLEssai = false;
    QString debut;
    for (const QString& ligne : QString::fromUtf8(fichier.readAll()).split(u'\n')) {
        if (ligne.startsWith(u'#')) {
            dansLEssai = ligne == u"### Trying it";
            continue;
        }
        if (!dansLEssai || !ligne.startsWith(u"    "))
            continue;
        const QString commande = debut + ligne.trimmed();
        if (commande.endsWith(u'\\')) {
            debut = commande.chopped(1);
            continue;
        }
        debut.clear();
        commandes.push_back(commande);
    }
    return commandes;
}

// The one command that begins with `debut`; empty, and a failure, when there is not exactly one.
QString laCommande(const QStringList& commandes, const QString& debut)
{
    const QStringList trouvees = commandes.filter(QRegularExpression(u"^"_s + QRegularExpression::escape(debut)));
    if (trouvees.size() != 1) {
        ADD_FAILURE() << "the README's trial has " << trouvees.size() << " commands that begin with \""
                      << debut.toStdString() << "\"; its commands: " << commandes.join(u"\n  ").toStdString();
        return {};
    }
    return trouvees.front();
}

// Runs a command of the README with bash in the checkout's top folder, `d` set to the scratch
// folder as the README's first line sets it, and gives its standard output.
QByteArray executer(const QString& commande, const QString& d)
{
    return ImagesDeTest::lancer(
        u"bash"_s, {u"-ec"_s, u"cd \"$1\"; d=\"$2\"\n"_s + commande, u"bash"_s, sources(), d});
}

// An environment variable set for the object's life.
class Variable {
public:
    Variable(const char* nom, const QString& valeur) : nom_(nom)
    {
        if (qEnvironmentVariableIsSet(nom))
            avant_ = qgetenv(nom);
        qputenv(nom, valeur.toLocal8Bit());
    }
    ~Variable()
    {
        if (avant_)
            qputenv(nom_, *avant_);
        else
            qunsetenv(nom_);
    }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

private:
    const char* nom_;
    std::optional<QByteArray> avant_;
};

struct TheReadmesTrial : ::testing::Test {
    QTemporaryDir d;
    const QStringList commandes = commandesDeLEssai();

    void TearDown() override { SessionURL::faireConfianceEnTest({}); }

    // $d as the shell reads it in a command of the README.
    [[nodiscard]] QString developper(QString texte) const { return texte.replace(u"$d"_s, d.path()); }
};

} // namespace

TEST_F(TheReadmesTrial, reachesSignInAnAnalysisOfThreePhotosAndTheirTranslationAgainstTheStandIn)
{
    ASSERT_TRUE(d.isValid());
    ASSERT_FALSE(commandes.isEmpty()) << "README.md has no \"### Trying it\" section with commands";
    EXPECT_EQ(laCommande(commandes, u"d="_s).toStdString(), "d=$(mktemp -d)");

    // The program's folders, as the README starts it.
    const QString lancement = laCommande(commandes, u"XDG_CONFIG_HOME="_s);
    ASSERT_TRUE(lancement.endsWith(u"scripts/run.sh"_s)) << lancement.toStdString();
    const QRegularExpressionMatch configuration
        = QRegularExpression(u"(?:^| )XDG_CONFIG_HOME=(\\S+) "_s).match(lancement);
    ASSERT_TRUE(configuration.hasMatch()) << lancement.toStdString();
    const QString dossierDeConfiguration = developper(configuration.captured(1));
    ASSERT_TRUE(dossierDeConfiguration.startsWith(d.path() + u'/')) << "not in the scratch folder";

    // The certificates, then the stand-in as the README starts it, on a free port.
    executer(laCommande(commandes, u"tests/peers/test-ca.sh "_s), d.path());
    ASSERT_FALSE(HasFailure());
    const QString ligneDuStandIn = laCommande(commandes, u"build/pictavo-service-standin "_s);
    QStringList arguments = QProcess::splitCommand(ligneDuStandIn);
    ASSERT_EQ(arguments.takeFirst(), u"build/pictavo-service-standin"_s);
    ASSERT_EQ(arguments.takeLast(), u"&"_s) << "the README runs it in the background of its shell";
    for (QString& argument : arguments)
        argument = developper(argument);
    const qsizetype option = arguments.indexOf(u"--port"_s);
    ASSERT_TRUE(option >= 0 && option + 1 < arguments.size()) << ligneDuStandIn.toStdString();
    const int portDuLisezMoi = arguments[option + 1].toInt();
    ASSERT_GT(portDuLisezMoi, 0);
    arguments[option + 1] = u"0"_s;
    for (const QString& attendu : {u"--cert"_s, u"--key"_s, u"--test"_s})
        EXPECT_TRUE(arguments.contains(attendu)) << ligneDuStandIn.toStdString();
    const StandInDuService standIn(arguments);
    ASSERT_TRUE(standIn.pret()) << standIn.erreur().toStdString();

    // The preferences line, whether the program has already run or not, is what the program's
    // settings read; it keeps what a start wrote there (the language, the welcome window seen).
    const QString preferences = laCommande(commandes, u"mkdir -p $d/config/Pictavo"_s);
    executer(preferences, d.path());
    ASSERT_FALSE(HasFailure());
    QUrl adresse;
    {
        const Variable xdg("XDG_CONFIG_HOME", dossierDeConfiguration);
        UserDefaults fichier(UserDefaults::cheminStandard());
        ASSERT_TRUE(QFile::exists(fichier.chemin())) << fichier.chemin().toStdString();
        const AppSettings reglages(fichier);
        adresse = reglages.serverURL();
    }
    {
        const Variable xdg("XDG_CONFIG_HOME", dossierDeConfiguration);
        QFile::remove(UserDefaults::cheminStandard());
        {
            UserDefaults ecrites(UserDefaults::cheminStandard());
            ecrites.set(u"langueInterface"_s, u"allemand"_s);
            ecrites.set(u"bienvenueVue"_s, true);
            ecrites.attendreLesEcritures();
        }
        executer(preferences, d.path());
        UserDefaults relues(UserDefaults::cheminStandard());
        EXPECT_EQ(relues.string(u"langueInterface"_s), u"allemand"_s);
        EXPECT_EQ(relues.boolean(u"bienvenueVue"_s), true);
        EXPECT_EQ(AppSettings(relues).serverURL(), adresse);
    }
    EXPECT_EQ(adresse.toString().toStdString(), u"https://127.0.0.1:%1"_s.arg(portDuLisezMoi).toStdString());
    adresse.setPort(standIn.portEcoute());

    // The README's control of the sign-in code, over TLS with the authority it made.
    const QString controle = laCommande(commandes, u"curl "_s);
    ASSERT_TRUE(controle.contains(u"ADDRESS"_s) && controle.contains(u":%1/"_s.arg(portDuLisezMoi)))
        << controle.toStdString();
    const QString email = u"essai@example.org"_s;
    const auto demanderLeCode = [&] {
        QString commande = controle;
        commande.replace(u":%1/"_s.arg(portDuLisezMoi), u":%1/"_s.arg(standIn.portEcoute()))
            .replace(u"ADDRESS"_s, email);
        return QJsonDocument::fromJson(executer(commande, d.path())).object();
    };
    EXPECT_EQ(demanderLeCode().value(u"message"_s).toString().toStdString(),
        "Aucun code n'a encore été envoyé à cette adresse.");

    // Sign-in, at the address the settings read, with the code the control gives.
    SessionURL::faireConfianceEnTest(developper(u"$d/ca/ca.pem"_s));
    PVClient client{adresse, std::nullopt, {}};
    ASSERT_TRUE(client.requestCode(email).aUneValeur());
    const QString code = demanderLeCode().value(u"code"_s).toString();
    ASSERT_EQ(code.size(), 6);
    const auto connexion = client.verify(email, code, u"Poste d'essai"_s, {});
    ASSERT_TRUE(connexion.aUneValeur()) << connexion.echec().errorDescription().toStdString();
    client.token = connexion->token;
    const qint64 creditsDeDepart = connexion->credits;
    ASSERT_GE(creditsDeDepart, 6) << "a new account cannot pay for three analyses and their translation";

    // Three photos analysed, then translated.
    const QByteArray photo = ImagesDeTest::image(u"jpg"_s);
    QList<QJsonObject> analyses;
    const auto lotAnalyse = client.openBatch(3);
    ASSERT_TRUE(lotAnalyse.aUneValeur()) << lotAnalyse.echec().errorDescription().toStdString();
    AnalysisContext contexte;
    contexte.language = u"en"_s;
    contexte.captionMaxChars = 200;
    contexte.targetTagCount = 10;
    for (int i = 1; i <= 3; ++i) {
        const auto analyse
            = client.analyze(lotAnalyse->id, u"%1:%2"_s.arg(lotAnalyse->id).arg(i), photo, u"image/jpeg"_s, contexte);
        ASSERT_TRUE(analyse.aUneValeur()) << analyse.echec().errorDescription().toStdString();
        EXPECT_FALSE(analyse->fields.value(u"title").toString().isEmpty());
        analyses.push_back(analyse->fields);
    }
    ASSERT_TRUE(client.closeBatch(lotAnalyse->id, u"terminé"_s).aUneValeur());
    const auto lotTraduit = client.openBatch(3);
    ASSERT_TRUE(lotTraduit.aUneValeur());
    for (qsizetype i = 0; i < analyses.size(); ++i) {
        DemandeDeTraduction demande;
        demande.de = MetadataLanguage::anglais;
        demande.vers = MetadataLanguage::francais;
        demande.titre = analyses[i].value(u"title").toString();
        demande.legende = analyses[i].value(u"caption").toString();
        const auto traduction
            = client.translate(lotTraduit->id, u"%1:%2:traduction"_s.arg(lotTraduit->id).arg(i), demande);
        ASSERT_TRUE(traduction.aUneValeur()) << traduction.echec().errorDescription().toStdString();
        EXPECT_FALSE(traduction->fields.value(u"title").toString().isEmpty());
    }
    ASSERT_TRUE(client.closeBatch(lotTraduit->id, u"terminé"_s).aUneValeur());
    const auto compte = client.account();
    ASSERT_TRUE(compte.aUneValeur());
    EXPECT_EQ(compte->credits, creditsDeDepart - 6);
}
