// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Aide/FormulaireAide.h"

#include "Models/Reglages/AppSettings.h"
#include "Service/JetonDeSession.h"
#include "Service/PVAccount.h"
#include "Views/Kit/Champs/LabeledField.h"
#include "Views/Kit/Menus/MenuDeroulant.h"
#include "Views/Sheets/Travaux/NoteASymbole.h"
#include "platform/Defaults/UserDefaults.h"
#include "platform/Keychain/RangementEnMemoire.h"
#include "platform/Network/SessionURL.h"
#include "platform/Threads/TachePrincipale.h"
#include "support/DevantLeStandIn.h"
#include "support/SousLInterface.h"
#include "support/StandInDuService.h"

#include "Views/support/Instantanes.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A support form in front of the local stand-in of the service (one per suite, over TLS with the
// test authority), with its own defaults, settings and account, in French.
class UnFormulaire : public DevantLeStandIn<> {
protected:
    void SetUp() override
    {
        exigerLeStandIn();
        viderLeStandIn();
        reglages.setServerAddress(standIn->adresse());
    }
    // The form goes first, while the account and settings it was built on still exist. The wait
    // can then rely on envoisEnCours(), a static count that needs no form. The programmed answers
    // are removed last, so that the next test meets the service's ordinary ones.
    void TearDown() override
    {
        formulaire_.reset();
        // No send of a test outlives it.
        EXPECT_TRUE(QTest::qWaitFor([] { return FormulaireAide::envoisEnCours() == 0; }, 60000));
        (void)standIn->envoyer("DELETE", u"test/failures"_s);
    }

    static QString nouvelleAdresse()
    {
        static std::atomic<int> numero = 0;
        return u"aide%1@example.org"_s.arg(++numero);
    }
    // Makes the account at the stand-in and signs the account in with a session of it, its
    // address read from the service.
    void seConnecter(const QString& email)
    {
        // A reply without a token gives an empty string here, and the assertion below stops the
        // helper before anything is saved.
        const QString jeton
            = standIn
                  ->envoyer("POST", u"test/accounts"_s, {{u"email"_s, email}, {u"credits"_s, 5}, {u"session"_s, true}})
                  .objet.value(u"token")
                  .toString();
        ASSERT_FALSE(jeton.isEmpty());
        // The token is in the keychain before the account is built on that same keychain, so the
        // refresh below has a session to work with. Call this helper before formulaire(): a form
        // made earlier would have been given the account that the next assignment replaces.
        saveSessionToken(jeton, trousseau);
        compte_ = std::make_unique<PVAccount>(defauts, trousseau, [this] { return reglages.serverURL(); });
        // Inside the lambda, jeton is the task's stop token and hides the session token of the
        // same name.
        TachePrincipale<void> lecture([this](std::stop_token jeton) { return compte_->refresh(jeton); });
        // qWaitFor runs the event loop while it waits, which a plain sleep would not do, so work
        // posted to this thread can complete. The limit is 60 seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return lecture.estFinie(); }, 60000));
        ASSERT_EQ(email, compte_->email());
    }
    // Without a call to seConnecter() first, this makes an account over a keychain in which the
    // fixture has saved no token: the signed-out state that most of the tests start from.
    PVAccount& compte()
    {
        if (!compte_)
            compte_ = std::make_unique<PVAccount>(defauts, trousseau, [this] { return reglages.serverURL(); });
        return *compte_;
    }
    // The first call builds and lays out the form, and later calls return the same one. After
    // formulaire_.reset(), the next call builds a new form, which is how a test gets an empty one.
    FormulaireAide& formulaire()
    {
        if (!formulaire_) {
            formulaire_ = std::make_unique<FormulaireAide>(reglages, compte());
            // The lambda takes the place of the file dialog and reads choisi when it is called, so
            // a test can change the answer between two choices without making the form again. An
            // empty choisi stands for a cancelled dialog.
            formulaire_->setSelecteurDeFichier([this](QWidget*) { return choisi; });
            disposer(*formulaire_);
        }
        return *formulaire_;
    }
    // Both texts go through the widgets rather than into the form's state, so the form has to
    // follow its own fields, as it does when a user types.
    void ecrire(const QString& email, const QString& message)
    {
        formulaire().saisieEmail()->setText(email);
        formulaire().saisieMessage()->setPlainText(message);
    }
    // Sends and waits for the outcome.
    void envoyer()
    {
        // click() does nothing on a disabled button, and envoi() would then be false at once: the
        // wait below would succeed with nothing sent. This assertion rules that out.
        ASSERT_TRUE(formulaire().boutonEnvoyer()->isEnabled());
        formulaire().boutonEnvoyer()->click();
        // The end of envoi() says that the send is over, not that it succeeded. The caller tells
        // the two apart with envoye() and erreur().
        ASSERT_TRUE(QTest::qWaitFor([this] { return !formulaire().envoi(); }, 60000));
    }
    // A file of `taille` bytes in the test's folder.
    QString fichier(const QString& nom, qint64 taille)
    {
        // The content is the byte 'x' repeated, so a test can compute the expected base64 without
        // reading the file back.
        const QString chemin = dossier.filePath(nom);
        QFile f(chemin);
        // WriteOnly truncates, so a name used twice in one test, such as juste.png, gives a file
        // of the new size. The file is closed when f goes out of scope, before the caller uses the
        // path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(f.write(QByteArray(taille, 'x')) == taille);
        return chemin;
    }

    // The requests of the service's API the stand-in received since the test began.
    static QList<QJsonObject> requetes()
    {
        // The journal also holds requests to other paths, such as those of an account being
        // refreshed. Keeping v1/support alone makes the size of the list the number of messages
        // sent.
        QList<QJsonObject> liste;
        const QJsonArray journal = standIn->envoyer("GET", u"test/requests"_s).objet.value(u"requests").toArray();
        for (const auto& r : journal) {
            if (r.toObject().value(u"path").toString() == u"v1/support")
                liste << r.toObject();
        }
        return liste;
    }
    // The body of the one support request (its first 64 KB).
    static QJsonObject corps()
    {
        // The journal gives the body as text, which is parsed again here. A body cut at 64 KB is
        // no longer valid JSON and gives an empty object, so a test with a large attachment has to
        // count requests instead.
        const auto liste = requetes();
        // An ASSERT cannot be used in a function that returns a value, hence this expectation
        // followed by an explicit return when there is no request to read.
        EXPECT_EQ(1, liste.size());
        if (liste.isEmpty())
            return {};
        return QJsonDocument::fromJson(liste.front().value(u"body").toString().toUtf8()).object();
    }
    // Every later support request gets this answer in place of the service's.
    static void repondre(int statut, const QJsonObject& reponse)
    {
        // The answer's body travels as a compact JSON string inside the JSON of the command. With
        // times at 0 the answer is not used up by a request: it stays until a DELETE on
        // test/failures.
        ASSERT_EQ(
            standIn
                ->envoyer("POST", u"test/failures"_s,
                    {{u"method"_s, u"POST"_s}, {u"path"_s, u"v1/support"_s}, {u"status"_s, statut}, {u"times"_s, 0},
                        {u"body"_s, QString::fromUtf8(QJsonDocument(reponse).toJson(QJsonDocument::Compact))}})
                .statut,
            200);
    }

    // The order of these members matters. The language is set before anything that shows text is
    // built, the defaults need the folder, the settings need the defaults, and the account and the
    // form come after what they use. Destruction runs in the reverse order.
    SousLInterface enFrancais{LangueInterface::francais};
    QTemporaryDir dossier;
    UserDefaults defauts{dossier.filePath(u"defaults.json"_s)};
    AppSettings reglages{defauts, QStringList{u"fr-FR"_s}};
    RangementEnMemoire trousseau;
    std::unique_ptr<PVAccount> compte_;
    std::unique_ptr<FormulaireAide> formulaire_;
    // What the file selector returns next: a path, or nothing for a cancelled choice.
    std::optional<QString> choisi;
};

TEST_F(UnFormulaire, startsEmptyAt520By540)
{
    FormulaireAide& f = formulaire();
    EXPECT_EQ(QSize(520, 540), f.size());
    EXPECT_EQ(Qt::WindowModal, f.windowModality());
    EXPECT_EQ(u"Nous écrire"_s, f.titre()->text());
    EXPECT_EQ(SujetAide::probleme, f.sujet());
    EXPECT_EQ(u"Un problème"_s, f.menuDuSujet()->etiquette()->texte());
    EXPECT_TRUE(f.email().isEmpty());
    EXPECT_TRUE(f.message().isEmpty());
    EXPECT_FALSE(f.piece().has_value());
    EXPECT_FALSE(f.erreur().has_value());
    EXPECT_FALSE(f.envoye());
    // Both fields are empty, so there is nothing to send yet.
    EXPECT_FALSE(f.boutonEnvoyer()->isEnabled());
    EXPECT_EQ(u"Annuler"_s, f.boutonFermer()->text());
    EXPECT_TRUE(f.saisieEmail()->isVisible());
    EXPECT_EQ(u"Nécessaire pour vous répondre : vous n'êtes pas connecté."_s, f.champAdresse()->indication()->text());
    EXPECT_FALSE(f.texteDeLaPiece()->isVisible());
    EXPECT_FALSE(f.boutonRetirer()->isVisible());
    EXPECT_FALSE(f.avertissement()->isVisible());
    EXPECT_FALSE(f.confirmation()->isVisible());
    // The minimum is measured from the field's own font, eight lines of it, so it holds on a
    // machine whose fonts have other sizes.
    EXPECT_GE(f.saisieMessage()->height(), 8 * QFontMetrics(f.saisieMessage()->font()).lineSpacing());
    // The fields are filled after the checks, so that the snapshots show a form in use.
    ecrire(u"ana@example.org"_s, u"Le bouton ne répond pas."_s);
    enregistrerInstantanes(f, u"FormulaireAide"_s);
}

TEST_F(UnFormulaire, sendsTheTypedAddressWithoutAuthorizationWhenNotSignedIn)
{
    // The leading spaces and the final newline are there to show that the form sends both texts
    // untrimmed.
    ecrire(u" ana@example.org"_s, u"  Le bouton Exporter ne répond plus.\n"_s);
    envoyer();
    const auto liste = requetes();
    ASSERT_EQ(1, liste.size());
    EXPECT_FALSE(liste.front().value(u"authorization").toBool());
    const QJsonObject envoye = corps();
    // keys() returns the names in sorted order, so this comparison checks the exact set of fields
    // and not the order in which they were written.
    EXPECT_EQ((QStringList{u"contexte"_s, u"email"_s, u"message"_s, u"sujet"_s}), envoye.keys())
        << "no \"piece\" without a file";
    EXPECT_EQ(u" ana@example.org"_s, envoye.value(u"email").toString()) << "sent as typed";
    EXPECT_EQ(u"  Le bouton Exporter ne répond plus.\n"_s, envoye.value(u"message").toString());
    EXPECT_EQ(u"Un problème"_s, envoye.value(u"sujet").toString());
    EXPECT_EQ(u"Pictavo "_s + FormulaireAide::versionCourte() + u" · "_s + QSysInfo::prettyProductName(),
        envoye.value(u"contexte").toString());

    // The stand-in forwarded it by e-mail: the confirmation, 320 high, "Fermer" alone.
    FormulaireAide& f = formulaire();
    ASSERT_TRUE(f.envoye());
    EXPECT_TRUE(f.remisAuCourrier());
    EXPECT_EQ(QSize(520, 320), f.size());
    EXPECT_FALSE(f.champs()->isVisible());
    EXPECT_TRUE(f.confirmation()->isVisible());
    EXPECT_EQ(u"Message envoyé"_s, f.titreDeConfirmation()->text());
    // The two spaces are expected: one ends the sentence's own text and the other is the space
    // typed before the address.
    EXPECT_EQ(u"Vous recevrez une réponse à  ana@example.org."_s, f.texteDeConfirmation()->text());
    EXPECT_EQ(u"Fermer"_s, f.boutonFermer()->text());
    EXPECT_FALSE(f.boutonEnvoyer()->isVisible());
    enregistrerInstantanes(f, u"FormulaireAide-envoye"_s);
    // The spy is connected before the click, since a signal emitted earlier would not be counted.
    QSignalSpy fin(&f, &QDialog::finished);
    f.boutonFermer()->click();
    EXPECT_EQ(1, fin.size());
}

TEST_F(UnFormulaire, sendsTheAccountsAddressWithItsTokenWhenSignedIn)
{
    const QString email = nouvelleAdresse();
    // Signing in comes before the first call to formulaire(), which hands the account to the form.
    seConnecter(email);
    FormulaireAide& f = formulaire();
    EXPECT_FALSE(f.saisieEmail()->isVisible());
    EXPECT_TRUE(f.emailDuCompte()->isVisible());
    EXPECT_EQ(email, f.emailDuCompte()->text());
    EXPECT_EQ(nullptr, f.champAdresse()->indication());
    // The hidden field gets a text that is not an address. If the form still took it into account,
    // the button would stay disabled below or the body would carry the wrong address.
    f.saisieEmail()->setText(u"pas une adresse"_s); // ignored
    // Nine characters are refused and ten accepted, which places the minimum length of a message
    // at exactly ten.
    f.saisieMessage()->setPlainText(u"123456789"_s);
    EXPECT_FALSE(f.boutonEnvoyer()->isEnabled());
    f.saisieMessage()->setPlainText(u"1234567890"_s);
    EXPECT_TRUE(f.boutonEnvoyer()->isEnabled()) << "the message alone decides";
    envoyer();
    const auto liste = requetes();
    ASSERT_EQ(1, liste.size());
    EXPECT_TRUE(liste.front().value(u"authorization").toBool());
    EXPECT_EQ(email, corps().value(u"email").toString());
    EXPECT_EQ(u"Vous recevrez une réponse à "_s + email + u"."_s, f.texteDeConfirmation()->text());
}

TEST_F(UnFormulaire, sendsTheFrenchSubjectUnderAnEnglishInterface)
{
    // This covers the fixture's French for the rest of the test. It has to come before
    // formulaire(), so that the form is built in English.
    SousLInterface enAnglais(LangueInterface::anglais);
    FormulaireAide& f = formulaire();
    EXPECT_EQ(u"Write to us"_s, f.titre()->text());
    QMenu* menu = f.menuDuSujet()->construireMenu();
    ASSERT_EQ(3, menu->actions().size());
    EXPECT_EQ(u"An idea"_s, menu->actions()[1]->text());
    // Triggering the action of the menu takes the same path as a choice by the user, without
    // opening the menu on the screen.
    menu->actions()[1]->trigger();
    EXPECT_EQ(SujetAide::idee, f.sujet());
    ecrire(u"ana@example.org"_s, u"An idea for the grid."_s);
    envoyer();
    // The interface shows "An idea", but the service receives the French label whatever the
    // language on the screen.
    EXPECT_EQ(u"Une idée"_s, corps().value(u"sujet").toString());
}

TEST_F(UnFormulaire, joinsAFileAsItsNameAndItsBase64)
{
    // The name holds a space, an apostrophe and an accent, all of which must come through the JSON
    // unchanged.
    choisi = fichier(u"capture d'écran.png"_s, 1000);
    FormulaireAide& f = formulaire();
    f.boutonFichier()->click();
    ASSERT_TRUE(f.piece().has_value());
    EXPECT_TRUE(f.texteDeLaPiece()->isVisible());
    EXPECT_TRUE(f.boutonRetirer()->isVisible());
    EXPECT_EQ(u"Retirer la pièce jointe"_s, f.boutonRetirer()->toolTip());
    ecrire(u"ana@example.org"_s, u"Voici une capture de l'écran."_s);
    envoyer();
    const QJsonObject piece = corps().value(u"piece").toObject();
    EXPECT_EQ((QStringList{u"base64"_s, u"nom"_s}), piece.keys());
    EXPECT_EQ(u"capture d'écran.png"_s, piece.value(u"nom").toString());
    // 1000 bytes make 1336 characters of base64, so the whole body stays below the 64 KB that the
    // journal keeps and can be compared in full.
    EXPECT_EQ(QByteArray(1000, 'x').toBase64(), piece.value(u"base64").toString().toLatin1());
}

TEST_F(UnFormulaire, acceptsFourMegabytesAndRefusesOneByteMoreKeepingTheFileBefore)
{
    FormulaireAide& f = formulaire();
    // 4 × 1024 × 1024 = 4,194,304 bytes: the limit itself is accepted, and the file of 4,194,305
    // bytes below is the first size refused.
    choisi = fichier(u"juste.png"_s, 4'194'304);
    f.choisirFichier();
    ASSERT_TRUE(f.piece().has_value());
    EXPECT_EQ(u"juste.png"_s, f.piece()->nom);
    EXPECT_FALSE(f.erreur().has_value());

    choisi = fichier(u"trop.png"_s, 4'194'305);
    f.choisirFichier();
    ASSERT_TRUE(f.erreur().has_value());
    EXPECT_EQ(u"Ce fichier dépasse 4 Mo. Une capture d'écran suffit presque toujours."_s, *f.erreur());
    EXPECT_TRUE(f.avertissement()->isVisible());
    EXPECT_EQ(*f.erreur(), f.avertissement()->texte());
    ASSERT_TRUE(f.piece().has_value());
    EXPECT_EQ(u"juste.png"_s, f.piece()->nom) << "the file chosen before stays";

    // A cancelled choice, an unreadable file: nothing changes, the warning stays.
    choisi = std::nullopt;
    f.choisirFichier();
    // A folder's path stands for the unreadable file, since a folder cannot be opened and read as
    // a file.
    choisi = dossier.path();
    f.choisirFichier();
    EXPECT_TRUE(f.erreur().has_value());
    EXPECT_EQ(u"juste.png"_s, f.piece()->nom);

    // Removing the attachment leaves the warning; an acceptable file clears it.
    f.boutonRetirer()->click();
    EXPECT_FALSE(f.piece().has_value());
    EXPECT_TRUE(f.erreur().has_value());
    choisi = fichier(u"petit.png"_s, 10);
    f.choisirFichier();
    EXPECT_FALSE(f.erreur().has_value());

    // The service takes the largest file allowed.
    choisi = fichier(u"juste.png"_s, 4'194'304);
    f.choisirFichier();
    ecrire(u"ana@example.org"_s, u"Le plus gros fichier permis."_s);
    envoyer();
    EXPECT_TRUE(f.envoye());
    // The request is counted and its body left alone: in base64 the file takes about 5.6 million
    // characters, far more than the journal keeps.
    EXPECT_EQ(1, requetes().size());
}

TEST_F(UnFormulaire, readsEnvoyeAsTrueUnlessItIsFalse)
{
    // The value false alone means that the message was not forwarded. A missing field or one of
    // another type counts as forwarded, so an unexpected reply does not announce a delay.
    const struct {
        const char* cas;
        QJsonObject reponse;
        bool remis;
        QString titre;
    } cas[] = {
        {"empty reply", {}, true, u"Message envoyé"_s},
        {"false", {{u"envoye"_s, false}}, false, u"Message reçu"_s},
        {"a text", {{u"envoye"_s, u"x"_s}}, true, u"Message envoyé"_s},
        {"true", {{u"envoye"_s, true}}, true, u"Message envoyé"_s},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        EXPECT_EQ(c.remis, FormulaireAide::remisAuCourrierDe(c.reponse));
    }
    // The first three replies go through a real send as well, to check that the window's title and
    // sentence follow the value read.
    for (const auto& c : {cas[0], cas[1], cas[2]}) {
        SCOPED_TRACE(c.cas);
        // A form that has sent shows its confirmation, so each turn starts with a new one. The
        // answer of the turn before is removed too, before the next is programmed.
        formulaire_.reset();
        (void)standIn->envoyer("DELETE", u"test/failures"_s);
        repondre(200, c.reponse);
        ecrire(u"ana@example.org"_s, u"Une réponse à lire."_s);
        envoyer();
        FormulaireAide& f = formulaire();
        ASSERT_TRUE(f.envoye());
        EXPECT_EQ(c.remis, f.remisAuCourrier());
        EXPECT_EQ(c.titre, f.titreDeConfirmation()->text());
        EXPECT_EQ(c.remis ? u"Vous recevrez une réponse à ana@example.org."_s
                          : u"Il a été enregistré sur le service, mais l'envoi par courriel n'y est pas configuré : la "
                            u"réponse pourra tarder."_s,
            f.texteDeConfirmation()->text());
    }
}

TEST_F(UnFormulaire, showsTheServicesRefusalUnderTheFieldsAndKeepsThem)
{
    // The service's own sentence must not be the one displayed: the form recognises the code
    // message_trop_court and shows its own wording.
    repondre(400, {{u"error"_s, u"message_trop_court"_s}, {u"message"_s, u"Trop court."_s}});
    // These 19 characters pass the form's own minimum of ten, so the request does leave and the
    // refusal comes from the service.
    ecrire(u"ana@example.org"_s, u"Trop court, dit-il."_s);
    envoyer();
    FormulaireAide& f = formulaire();
    EXPECT_FALSE(f.envoye());
    ASSERT_TRUE(f.erreur().has_value());
    EXPECT_EQ(u"Décrivez le problème en quelques mots."_s, *f.erreur());
    EXPECT_TRUE(f.avertissement()->isVisible());
    // The warning stands above the buttons, out of the fields' scrolling, inside the form.
    EXPECT_FALSE(f.champs()->isAncestorOf(f.avertissement()));
    // The warning and the button may have different parents, so both positions are converted to
    // the form's coordinates before they are compared.
    const QRect avertissement(f.avertissement()->mapTo(&f, QPoint(0, 0)), f.avertissement()->size());
    EXPECT_TRUE(f.rect().contains(avertissement));
    EXPECT_LT(avertissement.bottom(), f.boutonEnvoyer()->mapTo(&f, QPoint(0, 0)).y());
    EXPECT_EQ(u"Trop court, dit-il."_s, f.saisieMessage()->toPlainText());
    EXPECT_EQ(u"ana@example.org"_s, f.saisieEmail()->text());
    EXPECT_EQ(QSize(520, 540), f.size());
    EXPECT_TRUE(f.boutonEnvoyer()->isEnabled()) << "the user can send again";
    enregistrerInstantanes(f, u"FormulaireAide-refus"_s);

    // Sending again clears the warning.
    (void)standIn->envoyer("DELETE", u"test/failures"_s);
    f.boutonEnvoyer()->click();
    // No event has been processed since the click, so the warning is cleared as the send starts
    // and not when the reply arrives.
    EXPECT_FALSE(f.erreur().has_value());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.envoi(); }, 60000));
    EXPECT_TRUE(f.envoye());
}

// A busy service is named as the help service, not as the analysis service of the client's sentence.
TEST_F(UnFormulaire, namesTheHelpServiceWhenTheServiceIsBusy)
{
    // The form is kept from one code to the next. The second click clears the first warning, so
    // the sentence read in the second turn comes from the second code.
    for (const QString& code : {u"service_indisponible"_s, u"surcharge"_s}) {
        SCOPED_TRACE(code.toStdString());
        repondre(503, {{u"error"_s, code}});
        ecrire(u"ana@example.org"_s, u"Le bouton ne répond plus."_s);
        envoyer();
        FormulaireAide& f = formulaire();
        ASSERT_TRUE(f.erreur().has_value());
        EXPECT_EQ(u"Le service d'aide est momentanément indisponible. Réessayez dans un moment."_s, *f.erreur());
        (void)standIn->envoyer("DELETE", u"test/failures"_s);
    }
}

TEST_F(UnFormulaire, letsASendEndAfterItClosedAndReopensEmpty)
{
    // A delay alone is programmed, with no status or body. It leaves time to look at the form
    // during the send and to close it before the reply.
    ASSERT_EQ(standIn
                  ->envoyer("POST", u"test/failures"_s,
                      {{u"method"_s, u"POST"_s}, {u"path"_s, u"v1/support"_s}, {u"delayMs"_s, 2000}})
                  .statut,
        200);
    ecrire(u"ana@example.org"_s, u"Envoyé puis fermé aussitôt."_s);
    // The button is clicked directly because envoyer() would wait for the end of the send.
    formulaire().boutonEnvoyer()->click();
    // The service holds its reply for 2 s: the send is under way.
    EXPECT_EQ(1, FormulaireAide::envoisEnCours());
    EXPECT_TRUE(formulaire().envoi());
    EXPECT_FALSE(formulaire().boutonEnvoyer()->isEnabled()) << "one send per click";
    EXPECT_TRUE(formulaire().saisieMessage()->isEnabled()) << "nothing else is disabled";
    QSignalSpy fin(&formulaire(), &QDialog::finished);
    // Escape rejects a QDialog, which emits finished just as closing by the button does.
    QTest::keyClick(&formulaire(), Qt::Key_Escape);
    EXPECT_EQ(1, fin.size()) << "\"Annuler\" stays available during a send";
    // The form is destroyed with its request still under way, so whatever handles the reply must
    // not reach back into it.
    formulaire_.reset();

    // The request still reaches the service; its reply finds no form.
    ASSERT_TRUE(QTest::qWaitFor([] { return FormulaireAide::envoisEnCours() == 0; }, 60000));
    EXPECT_EQ(1, requetes().size());
    // The reset above makes this a new form. It must take up neither the draft nor the sending
    // state of the one before.
    FormulaireAide& nouveau = formulaire();
    EXPECT_TRUE(nouveau.email().isEmpty());
    EXPECT_TRUE(nouveau.message().isEmpty());
    EXPECT_TRUE(nouveau.saisieMessage()->toPlainText().isEmpty());
    EXPECT_FALSE(nouveau.envoye());
    EXPECT_FALSE(nouveau.envoi());
    EXPECT_FALSE(nouveau.boutonEnvoyer()->isEnabled());
}

} // namespace
