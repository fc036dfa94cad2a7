// SPDX-License-Identifier: GPL-3.0-or-later
// The account page against the local stand-in of the service.
#include "PageDuCompte.h"

#include "Service/IssueDeConnexion.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Settings/Compte/BlocDeDeconnexion.h"
#include "Views/Settings/Compte/BlocDuTrousseauVerrouille.h"
#include "Views/Settings/Compte/BoutonDuCompte.h"
#include "Views/Settings/Compte/CarteDeParrainage.h"
#include "Views/Settings/Compte/CarteDesPacks.h"
#include "Views/Settings/Compte/CarteDuSolde.h"
#include "Views/Settings/Compte/Coloriage.h"
#include "Views/Settings/Compte/ContenuDeConnexion.h"
#include "Views/Settings/Compte/LigneDErreurDuCompte.h"
#include "Views/Settings/Compte/ReglesDuCompte.h"
#include "Views/Settings/Compte/TuileDePack.h"
#include "Views/support/Instantanes.h"
#include "platform/Observation/SuiviContinu.h"
#include "support/FinDeTache.h"

#include <QApplication>
#include <QThread>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QUrlQuery>

#include <thread>

using namespace Qt::StringLiterals;

namespace {

const QString codeRefuse = u"Code incorrect ou expiré. Demandez-en un nouveau."_s;

// Body of the reply to GET v1/packs: the packs for sale, the credits given at sign-up and the web
// sign-ins allowed.
QJsonObject offre(qint64 bienvenue, bool google, bool apple, const QJsonArray& packs)
{
    return {
        {u"packs"_s, packs}, {u"welcomeCredits"_s, bienvenue}, {u"googleLogin"_s, google}, {u"appleLogin"_s, apple}};
}

// One pack as the service describes it, its price in cents: pack(u"p"_s, 10, 100) is 10 credits
// for 100 cents.
QJsonObject pack(const QString& id, qint64 credits, qint64 centimes)
{
    return {{u"id"_s, id}, {u"credits"_s, credits}, {u"amountCents"_s, centimes}, {u"priceLabel"_s, u"?"_s}};
}

// Finds a button by the exact label the user reads. Null when there is none, so a test that is not
// sure of the label checks before it clicks.
QPushButton* bouton(QMessageBox* boite, const QString& texte)
{
    for (QAbstractButton* b : boite->buttons()) {
        if (b->text() == texte)
            return qobject_cast<QPushButton*>(b);
    }
    return nullptr;
}

} // namespace

TEST_F(AnAccountPage, signedOutShowsTheNoticeOfTheOfferAndTheWebButtonsItAllows)
{
    // The three cases cover no gift, the singular and the plural, and no web sign-in, one of them,
    // then both.
    const struct {
        qint64 bienvenue;
        bool google;
        bool apple;
        QString avis; // empty: no notice
    } cas[] = {
        {0, false, false, {}},
        {1, true, false, u"1 crédit offert à la création de votre compte."_s},
        {2, true, true, u"2 crédits offerts à la création de votre compte."_s},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.bienvenue);
        (void)standIn->envoyer("DELETE", u"test/failures"_s);
        // Replies programmed by the previous case have just been removed, so this offer is the one
        // served.
        repondre(u"GET"_s, u"v1/packs"_s, offre(c.bienvenue, c.google, c.apple, {pack(u"p"_s, 10, 100)}));
        // Dropping the account makes the next page start from a new one, for which no offer has
        // been read yet.
        compte_.reset();
        AccountSettings& vue = montrer();
        ContenuDeConnexion* connexion = vue.contenuDeConnexion();
        // Until the offer is known, neither the notice nor a web button shows.
        EXPECT_TRUE(connexion->avisDOffre()->isHidden());
        EXPECT_TRUE(connexion->groupeWeb()->isHidden());
        chargement();

        EXPECT_EQ(vue.pile()->currentWidget(), vue.defilementDeConnexion());
        // The offer is public: the packs are read although nobody is signed in.
        EXPECT_EQ(vue.packs().size(), 1);
        EXPECT_EQ(connexion->avisDOffre()->isVisible(), !c.avis.isEmpty());
        if (!c.avis.isEmpty()) {
            EXPECT_EQ(connexion->texteDeLOffre()->text(), c.avis);
        }
        // The group appears as soon as one of the two sign-ins is allowed; inside it, each button
        // follows its own flag.
        EXPECT_EQ(connexion->groupeWeb()->isVisible(), c.google || c.apple);
        EXPECT_EQ(connexion->boutonGoogle()->isVisible(), c.google);
        EXPECT_EQ(connexion->boutonApple()->isVisible(), c.apple);
        EXPECT_EQ(connexion->noteApple()->isVisible(), c.apple);
        // Signed out, the account is not read and the referral is not asked for.
        EXPECT_FALSE(requetes().contains(u"GET v1/account"_s));
        EXPECT_FALSE(requetes().contains(u"GET v1/account/referral"_s));
    }
}

// Goes through the whole sign-in by e-mail: address, wrong code, right code, then the account's
// layout. Most steps wait for a condition, because the replies come from another process through
// the event loop.
TEST_F(AnAccountPage, aCodeSignInSwapsTheLayoutsAndLoadsThePacksAndTheReferral)
{
    AccountSettings& vue = montrer();
    chargement();
    ContenuDeConnexion* connexion = vue.contenuDeConnexion();
    const QString email = nouvelleAdresse();

    // Without an address there is nothing to request a code for.
    EXPECT_FALSE(connexion->boutonRecevoir()->isEnabled());
    QTest::keyClicks(connexion->champEmail(), email);
    EXPECT_EQ(vue.email(), email);
    // The button follows the field on the next turn of the loop, not within the keystroke.
    QTest::qWait(1);
    ASSERT_TRUE(connexion->boutonRecevoir()->isEnabled());
    QTest::mouseClick(connexion->boutonRecevoir(), Qt::LeftButton);
    ASSERT_TRUE(attendreQue([&] { return connexion->etapeCode()->isVisible(); }));
    EXPECT_FALSE(connexion->etapeEmail()->isVisible());
    EXPECT_EQ(connexion->adresseEnAttente()->text(), u"Un code vient d'être envoyé à "_s + email + u"."_s);
    EXPECT_EQ(vue.window()->focusWidget(), connexion->champCode()) << "the code is typed next";

    // A wrong code: the orange line under the column, and the step stays.
    QTest::keyClicks(connexion->champCode(), u"12345"_s);
    QTest::qWait(1);
    EXPECT_FALSE(connexion->boutonValider()->isEnabled());
    // Five characters leave the button disabled and a sixth enables it, even a letter: the page
    // checks the length, and the service refuses "12345x".
    QTest::keyClicks(connexion->champCode(), u"x"_s);
    QTest::qWait(1);
    ASSERT_TRUE(connexion->boutonValider()->isEnabled());
    QTest::keyClick(connexion->champCode(), Qt::Key_Return);
    LigneDErreurDuCompte* ligne = vue.ligneDErreurDeConnexion();
    ASSERT_TRUE(attendreQue([&] { return ligne->isVisible(); }));
    EXPECT_EQ(ligne->texte()->text(), codeRefuse);
    EXPECT_EQ(ligne->texte()->palette().color(QPalette::WindowText), CouleursDuCompte::orange(ligne));
    EXPECT_EQ(ligne->symbole()->nom(), u"exclamationmark.triangle.fill"_s);
    // The orange must stay legible as text on the page's surface, so its contrast is measured, not
    // just its value compared.
    EXPECT_GE(Palette::contraste(CouleursDuCompte::orange(ligne), Palette::couleur(CouleurDePalette::surface, ligne)),
        Palette::contrasteDuTexte);
    EXPECT_TRUE(connexion->etapeCode()->isVisible());
    enregistrerInstantanes(vue, u"AccountSettings-code-refuse"_s);

    // The refused code stays in the field, so it is cleared before the code really sent for this
    // address is typed.
    connexion->champCode()->clear();
    QTest::keyClicks(connexion->champCode(), dernierCode(email));
    QTest::mouseClick(connexion->boutonValider(), Qt::LeftButton);
    ASSERT_TRUE(attendreQue([&] { return vue.pile()->currentWidget() == vue.defilementDuCompte(); }));
    // The layout changes as soon as the session opens, while the referral and the packs arrive in
    // replies of their own; the checks below need both.
    ASSERT_TRUE(attendreQue([&] { return vue.account().parrainage().has_value() && vue.packs().size() == 3; }));
    QTest::qWait(1);
    EXPECT_TRUE(requetes().contains(u"GET v1/account/referral"_s));
    // The stand-in's packs: 5 € for 50, 18 € for 200, 79 € for 1000; the last is the cheapest per credit.
    const QList<TuileDePack*> tuiles = vue.carteDesPacks()->tuiles();
    ASSERT_EQ(tuiles.size(), 3);
    EXPECT_EQ(vue.carteDesPacks()->colonnes(), 3);
    EXPECT_FALSE(tuiles.at(0)->estMeilleurPrix());
    // Per credit the packs cost 5/50 = 0.100 €, 18/200 = 0.090 € and 79/1000 = 0.079 €, so the
    // third one carries the mark.
    EXPECT_TRUE(tuiles.at(2)->estMeilleurPrix());
    EXPECT_EQ(tuiles.at(2)->marque()->text(), u"Meilleur prix"_s);
    // A tile without the mark holds a space, not an empty text.
    EXPECT_EQ(tuiles.at(0)->marque()->text(), u" "_s);
    // 5 € for 50 credits, one credit a photo, shown with three decimals and a no-break space
    // before the sign.
    EXPECT_EQ(tuiles.at(0)->prixParPhoto()->text(), u"0,100\u00a0€ la photo"_s);
    EXPECT_EQ(vue.carteDeParrainage()->code()->text(), vue.account().parrainage()->code);
    EXPECT_TRUE(vue.carteDeParrainage()->chargement()->isHidden());
    // The fields keep what was typed.
    EXPECT_EQ(vue.email(), email);
}

// While the keyring keeps the new session waiting (the desktop asking for its password), the page
// stays live and says that it waits for the keyring; the session opens once the keyring has it.
TEST_F(AnAccountPage, saysThatTheSignInWaitsForTheKeyringAndStaysLiveMeanwhile)
{
    AccountSettings& vue = montrer();
    chargement();
    ContenuDeConnexion* connexion = vue.contenuDeConnexion();
    EXPECT_TRUE(connexion->attenteDuTrousseau()->isHidden());
    const QString email = nouvelleAdresse();
    QTest::keyClicks(connexion->champEmail(), email);
    QTest::qWait(1);
    QTest::mouseClick(connexion->boutonRecevoir(), Qt::LeftButton);
    ASSERT_TRUE(attendreQue([&] { return connexion->etapeCode()->isVisible(); }));

    // From here a write to the keyring blocks until it is released, as it does while a desktop
    // waits for a password.
    trousseau.retenirLesEcritures(true);
    // Lifted after 20 s whatever happens: a write made on the main thread would otherwise hold it
    // for good.
    std::atomic<bool> fini = false;
    // 400 rounds of 50 ms make the 20 seconds. The writes are released at the end in both cases,
    // when the time is up or when fini cuts the wait short.
    std::thread garde([this, &fini] {
        for (int i = 0; i < 400 && !fini; ++i)
            QThread::msleep(50);
        trousseau.retenirLesEcritures(false);
    });
    QTest::keyClicks(connexion->champCode(), dernierCode(email));
    QTest::keyClick(connexion->champCode(), Qt::Key_Return);
    // Kept in a variable and tested with EXPECT below: an ASSERT that returned before join() would
    // destroy a running std::thread, which ends the whole program.
    const bool retenue = attendreQue([&] { return trousseau.ecrituresRetenues() == 1; });
    QTest::qWait(1);
    EXPECT_TRUE(retenue) << "the write did not wait off the main thread";
    EXPECT_TRUE(connexion->attenteDuTrousseau()->isVisible());
    EXPECT_EQ(connexion->attenteDuTrousseau()->text(),
        u"En attente du trousseau de clés… Le bureau peut vous demander d'en choisir ou d'en saisir le mot de passe."_s);
    // The code has been sent already, so it cannot be submitted a second time during the wait; the
    // session is not open either until its token is stored.
    EXPECT_FALSE(connexion->boutonValider()->isEnabled());
    EXPECT_FALSE(vue.account().isSignedIn());
    // The page takes input meanwhile.
    QTest::keyClick(connexion->champCode(), Qt::Key_Backspace);
    // Six characters were typed and Backspace took one, which shows that the main thread still
    // handles the keyboard.
    EXPECT_EQ(vue.code().size(), 5);

    // Lets the guard leave its loop and release the writes; join() returns only after that, so the
    // keyring is free when the wait begins.
    fini = true;
    garde.join();
    ASSERT_TRUE(attendreQue([&] { return vue.pile()->currentWidget() == vue.defilementDuCompte(); }));
    EXPECT_TRUE(connexion->attenteDuTrousseau()->isHidden());
    // What the keyring holds is the very token the account uses.
    EXPECT_EQ(readSessionToken(trousseau), vue.account().token());
}

TEST_F(AnAccountPage, showsTheColumnsAtTheirWidthsInTheSettingsWindowAndPaintsItsCards)
{
    const QString email = nouvelleAdresse();
    // The session is opened at the service directly, with 0 credits, and given to the account, so
    // the page starts signed in.
    compte(ouvrirUneSession(email, 0));
    AccountSettings& vue = montrer();
    chargement();
    ASSERT_TRUE(attendreQue([&] { return vue.account().parrainage().has_value(); }));
    QTest::qWait(1);
    EXPECT_EQ(vue.colonneDuCompte()->width(), AccountSettings::largeurDuCompte);
    const QRect colonne(vue.colonneDuCompte()->mapTo(&vue, QPoint()), vue.colonneDuCompte()->size());
    // QRect::right() is the last column inside, hence the -1. With a viewport of 700 and a column
    // of 500 starting at 100, right() is 599 and the margin 700 - 599 - 1 = 100.
    const int marge = vue.defilementDuCompte()->viewport()->width() - colonne.right() - 1;
    // One pixel of difference is allowed, since an odd remainder cannot be halved evenly.
    EXPECT_LE(std::abs(colonne.left() - marge), 1) << colonne.left() << " " << marge;

    for (Apparence apparence : {Apparence::claire, Apparence::sombre}) {
        // Holds for one round of the loop, so the page is rendered anew under each appearance.
        AvecApparence a(apparence);
        const QImage image = rendu(vue);
        CarteDuSolde* solde = vue.carteDuSolde();
        // Four pixels from the right edge at mid-height: inside the card, where its background
        // shows rather than its text.
        const QPoint dansLaCarte = solde->mapTo(&vue, QPoint(solde->width() - 4, solde->height() / 2));
        EXPECT_TRUE(memeCouleur(Palette::couleur(CouleurDePalette::fond, apparence), couleurA(image, dansLaCarte)));
        EXPECT_TRUE(memeCouleur(Palette::couleur(CouleurDePalette::surface, apparence), couleurA(image, 4, 4)));
        // A balance of 0 is orange; 0 reads as the singular in French.
        EXPECT_EQ(solde->solde()->text(), u"0"_s);
        // The expected orange is asked for through the card itself, so it is the shade of the
        // appearance in force.
        EXPECT_EQ(solde->solde()->palette().color(QPalette::WindowText), CouleursDuCompte::orange(solde));
        EXPECT_EQ(solde->uniteDuSolde()->text(), u"crédit disponible"_s);
        EXPECT_TRUE(solde->reserve()->isHidden());
        // The best-price tile is outlined in green.
        TuileDePack* meilleure = vue.carteDesPacks()->tuiles().at(2);
        const QPoint bord = meilleure->mapTo(&vue, QPoint(meilleure->width() / 2, 0));
        const QColor vert = Palette::couleur(CouleurDePalette::accent, apparence);
        EXPECT_TRUE(memeCouleur(vert, couleurA(image, bord), 40)) << couleurA(image, bord).name().toStdString();
        EXPECT_EQ(meilleure->marque()->palette().color(QPalette::WindowText), CouleursDuCompte::vert(meilleure));
        // The palette says which colour was asked for; the ink found in the mark's rectangle says
        // which one was painted. Text edges are blended with the background, so the comparison
        // allows a wider tolerance.
        const Encre marque
            = encreDans(image, QRect(meilleure->marque()->mapTo(&vue, QPoint()), meilleure->marque()->size()));
        EXPECT_TRUE(memeCouleur(CouleursDuCompte::vert(meilleure), marque.encre, 60))
            << marque.encre.name().toStdString();
    }
    enregistrerInstantanes(vue, u"AccountSettings-compte"_s);
}

TEST_F(AnAccountPage, showsTheSignInPageCentredAtItsWidth)
{
    // An offer with a gift and both web sign-ins gives the sign-in column all its optional parts.
    repondre(u"GET"_s, u"v1/packs"_s, offre(10, true, true, {pack(u"p"_s, 10, 100)}));
    AccountSettings& vue = montrer();
    chargement();
    QWidget* colonne = vue.pageDeConnexion();
    EXPECT_EQ(colonne->width(), AccountSettings::largeurDeConnexion);
    // Measured in the viewport, the area in which the column must be centred.
    const QRect place(colonne->mapTo(vue.defilementDeConnexion()->viewport(), QPoint()), colonne->size());
    const QSize vue_ = vue.defilementDeConnexion()->viewport()->size();
    EXPECT_LE(std::abs(place.left() - (vue_.width() - place.right() - 1)), 1);
    // Vertical centring is checked only when the column leaves more than 56 pixels free. A taller
    // one has no room to be centred in.
    if (place.height() < vue_.height() - 56) {
        EXPECT_LE(std::abs(place.top() - (vue_.height() - place.bottom() - 1)), 1);
    }
    EXPECT_EQ(vue.contenuDeConnexion()->slogan().size(), 2);

    // The tall field: 40 high on the field colour, its border the active one while it has the focus.
    QLineEdit* champ = vue.contenuDeConnexion()->champEmail();
    EXPECT_EQ(champ->height(), 40);
    vue.activateWindow();
    // The two states are rendered one after the other: the background must be the same in both,
    // and the border must change.
    for (const bool actif : {false, true}) {
        // The page gives the field the focus as it opens (its scroll area takes none).
        if (actif)
            champ->setFocus();
        else
            champ->clearFocus();
        QTest::qWait(1);
        const QImage image = rendu(vue);
        const QPoint origine = champ->mapTo(&vue, QPoint());
        // Taken near the right end of the field, away from the text, which starts on the left.
        EXPECT_TRUE(memeCouleur(Palette::couleur(CouleurDePalette::fondDeControle, champ),
            couleurA(image, origine + QPoint(champ->width() - 6, champ->height() / 2))));
        // The top border at mid-width is compared with the strong accent when the field has the
        // focus and with the plain border colour when it has not.
        const QColor bord
            = Palette::bordureDeControle(champ, actif ? CouleurDePalette::accentFort : CouleurDePalette::bordure);
        EXPECT_TRUE(memeCouleur(bord, couleurA(image, origine + QPoint(champ->width() / 2, 0)), 24))
            << actif << " " << couleurA(image, origine + QPoint(champ->width() / 2, 0)).name().toStdString();
    }
    enregistrerInstantanes(vue, u"AccountSettings-connexion"_s);
}

// A session kept in a locked keychain: the page says so over the sign-in form and its button asks
// for the unlock; the session found, the page is the account's.
TEST_F(AnAccountPage, offersToUnlockTheKeychainThatKeepsTheSessionAndThenShowsTheAccount)
{
    const QString email = nouvelleAdresse();
    // The token is stored before the keychain is locked, and both before the page is shown, so the
    // account meets a session that it cannot read yet.
    saveSessionToken(ouvrirUneSession(email, 9), trousseau);
    trousseau.verrouiller(true);
    AccountSettings& vue = montrer();
    chargement();
    BlocDuTrousseauVerrouille* bloc = vue.blocDuTrousseauVerrouille();
    // The block must exist before its state can be read; its being visible is a separate check.
    ASSERT_NE(bloc, nullptr);
    EXPECT_EQ(vue.pile()->currentWidget(), vue.defilementDeConnexion());
    ASSERT_TRUE(bloc->isVisible()) << "a locked keychain is not shown as signed out";
    EXPECT_EQ(bloc->texte()->text(),
        u"Le trousseau de clés est verrouillé : votre session y est gardée. Déverrouillez-le pour la retrouver."_s);
    EXPECT_EQ(bloc->deverrouiller()->text(), u"Déverrouiller le trousseau de clés"_s);
    // A smaller y is higher on the page: the user meets the explanation before a form that would
    // start a new sign-in.
    EXPECT_LT(bloc->mapTo(&vue, QPoint()).y(), vue.contenuDeConnexion()->mapTo(&vue, QPoint()).y())
        << "the block stands over the sign-in form";
    enregistrerInstantanes(vue, u"AccountSettings-trousseauVerrouille"_s);

    // The prompt dismissed: once the block has taken the end of the attempt, it stays. The click
    // marks the account working at once, so a run of the block's tracker that leaves its button
    // usable is one that read the attempt's end.
    const auto executions = [bloc] {
        // Adds up the runs of the trackers that are direct children of the block; those of widgets
        // deeper inside would blur the count.
        int n = 0;
        for (const SuiviContinu* suivi : bloc->findChildren<SuiviContinu*>(Qt::FindDirectChildrenOnly))
            n += suivi->executions();
        return n;
    };
    const int avant = executions();
    // The keychain is still locked for this first attempt, which therefore ends without a session.
    QTest::mouseClick(bloc->deverrouiller(), Qt::LeftButton);
    ASSERT_TRUE(attendreQue([&] {
        return trousseau.deverrouillagesDemandes() == 1 && executions() > avant && bloc->deverrouiller()->isEnabled();
    })) << "the block did not take the end of the attempt";
    EXPECT_TRUE(bloc->isVisible());

    // Now the keychain opens, so the same button leads to the session stored at the start,
    // recognised by its address and its 9 credits.
    trousseau.verrouiller(false);
    QTest::mouseClick(bloc->deverrouiller(), Qt::LeftButton);
    ASSERT_TRUE(attendreQue([&] { return vue.pile()->currentWidget() == vue.defilementDuCompte(); }));
    ASSERT_TRUE(attendreQue([&] { return compte().email() == email && compte().credits() == 9; }));
    EXPECT_FALSE(compte().trousseauVerrouille());
    EXPECT_FALSE(bloc->isVisibleTo(&vue));
}

// Gives the first account one of each thing the page remembers (an open history with a purchase, a
// copied code, a line about the other devices), signs out, then checks that a second account
// inherits none of them.
TEST_F(AnAccountPage, signingOutForgetsThePurchasesTheHistoryTheCopyAndTheDevicesLine)
{
    const QString premier = nouvelleAdresse();
    compte(ouvrirUneSession(premier));
    AccountSettings& vue = montrer();
    chargement();
    ASSERT_TRUE(attendreQue([&] { return vue.account().parrainage().has_value(); }));

    // A paid purchase: the payment page the browser was given, then paid there.
    vue.acheter(u"pack-50"_s);
    ASSERT_TRUE(attendreQue([&] { return !ouvertes.isEmpty(); }));
    const QString paiement = ouvertes.first().path().mid(1);
    ASSERT_EQ(standIn->envoyer("POST", paiement).statut, 200);
    QTest::mouseClick(vue.carteDesPacks()->boutonHistorique(), Qt::LeftButton);
    ASSERT_TRUE(attendreQue([&] { return vue.purchases().size() == 1; }));
    QTest::qWait(1);
    // Each purchase is one row of three texts: the credits, the price and the state.
    EXPECT_EQ(
        vue.carteDesPacks()->lignesDesAchats(), (QList<QStringList>{{u"50 crédits"_s, u"5,00\u00a0€"_s, u"payé"_s}}));
    EXPECT_EQ(vue.carteDesPacks()->boutonHistorique()->text(), u"Masquer l'historique"_s);
    QTest::mouseClick(vue.carteDeParrainage()->boutonCopier(), Qt::LeftButton);
    vue.deconnecterLesAutres();
    // The line about the other devices must be there before the sign-out, or its absence
    // afterwards would mean nothing.
    ASSERT_TRUE(attendreQue([&] { return vue.bilanAutresMac().has_value(); }));

    QTest::mouseClick(vue.blocDeDeconnexion()->boutonDeconnecter(), Qt::LeftButton);
    ASSERT_TRUE(attendreQue([&] { return vue.pile()->currentWidget() == vue.defilementDeConnexion(); }));
    EXPECT_FALSE(vue.showPurchases());
    EXPECT_TRUE(vue.purchases().isEmpty());
    EXPECT_FALSE(vue.codeCopie());
    EXPECT_EQ(vue.bilanAutresMac(), std::nullopt);
    EXPECT_FALSE(vue.packs().isEmpty()); // the public offer stays

    // Another account: nothing of the first one shows, even before its own purchases arrive.
    const QString second = nouvelleAdresse();
    // Opens the second session without going through the form, and finDe() waits for the task to
    // end.
    finDe(vue.account().ouvrirSession(IssueDeConnexion{ouvrirUneSession(second), second, 3, std::nullopt}));
    ASSERT_TRUE(attendreQue([&] { return vue.pile()->currentWidget() == vue.defilementDuCompte(); }));
    QTest::qWait(1);
    EXPECT_EQ(vue.carteDesPacks()->boutonHistorique()->text(), u"Historique des achats"_s);
    EXPECT_EQ(vue.carteDeParrainage()->boutonCopier()->text(), u"Copier"_s);
    // Hidden for the new account too: the line spoke of the first one's devices.
    EXPECT_TRUE(vue.blocDeDeconnexion()->bilan()->isHidden());
    // Opens the history of an account that has bought nothing; a single sentence stands in place
    // of the rows.
    vue.basculerLHistorique();
    QTest::qWait(1);
    EXPECT_EQ(vue.carteDesPacks()->lignesDesAchats(), (QList<QStringList>{{u"Aucun achat pour le moment."_s}}));
}

// A reply can arrive after the sign-out that made it meaningless. The test holds two of them back,
// signs out in between and checks that neither puts data of the closed account on the page.
TEST_F(AnAccountPage, takesNoPurchasesNorDevicesLineThatArriveAfterTheirAccountSignedOut)
{
    compte(ouvrirUneSession(nouvelleAdresse()));
    AccountSettings& vue = montrer();
    chargement();
    vue.acheter(u"pack-50"_s);
    ASSERT_TRUE(attendreQue([&] { return !ouvertes.isEmpty(); }));
    // With a paid purchase the delayed reply is not empty, so taking it by mistake would show.
    ASSERT_EQ(standIn->envoyer("POST", ouvertes.first().path().mid(1)).statut, 200);

    // The two replies leave the service only after the sign-out has ended.
    (void)standIn->envoyer("DELETE", u"test/requests"_s);
    programmerPanne({{u"method"_s, u"GET"_s}, {u"path"_s, u"v1/account/purchases"_s}, {u"delayMs"_s, 800}});
    programmerPanne(
        {{u"method"_s, u"POST"_s}, {u"path"_s, u"v1/account/devices/revoke-others"_s}, {u"delayMs"_s, 800}});
    vue.basculerLHistorique();
    vue.deconnecterLesAutres();
    // Signing out before the requests have reached the service would test nothing: both must be
    // under way.
    ASSERT_TRUE(attendreQue([&] {
        const QStringList faites = requetes();
        return faites.contains(u"GET v1/account/purchases"_s)
            && faites.contains(u"POST v1/account/devices/revoke-others"_s);
    }));
    QTest::mouseClick(vue.blocDeDeconnexion()->boutonDeconnecter(), Qt::LeftButton);
    ASSERT_TRUE(attendreQue([&] { return vue.pile()->currentWidget() == vue.defilementDeConnexion(); }));

    // Longer than the 800 ms of delay, so both replies have had time to arrive and be dropped.
    QTest::qWait(1500);
    EXPECT_TRUE(vue.purchases().isEmpty());
    EXPECT_FALSE(vue.bilanAutresMac().has_value()) << vue.bilanAutresMac().value_or(QString()).toStdString();
    // Dropped silently: the sign-in page does not report them as an error either.
    EXPECT_FALSE(vue.ligneDErreurDeConnexion()->isVisible());
}

TEST_F(AnAccountPage, closesTheOtherDevicesAfterTheConfirmationAndSaysHowMany)
{
    // None, one and several give the three wordings; the last case makes the service fail.
    const struct {
        int autres;
        bool panne;
        QString attendu;
    } cas[] = {
        {0, false, u"Aucune autre session n'était ouverte."_s},
        {1, false, u"1 session déconnectée."_s},
        {3, false, u"3 sessions déconnectées."_s},
        {1, true, u"Le service n'a pas répondu."_s},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.attendu.toStdString());
        // The page goes before the account it shows. The stored token is erased as well, or the
        // next account could find the previous case's session.
        page.reset();
        compte_.reset();
        (void)trousseau.effacer(u"session-token"_s);
        (void)standIn->envoyer("DELETE", u"test/requests"_s);
        const QString email = nouvelleAdresse();
        compte(ouvrirUneSession(email));
        // Each further session opened for the same address counts as another device; the page's
        // own is not among them.
        for (int i = 0; i < c.autres; ++i)
            (void)ouvrirUneSession(email);
        if (c.panne) {
            // A 503 with an error text stands for a service that is down; the request is still
            // sent.
            programmerPanne({{u"method"_s, u"POST"_s}, {u"path"_s, u"v1/account/devices/revoke-others"_s},
                {u"status"_s, 503}, {u"error"_s, u"indisponible"_s}});
        }
        AccountSettings& vue = montrer();
        chargement();

        // "Annuler" calls nothing.
        QTest::mouseClick(vue.blocDeDeconnexion()->boutonAutres(), Qt::LeftButton);
        // confirmation() points to the box while it is open and is null once it has closed, which
        // the waits here rely on.
        ASSERT_TRUE(attendreQue([&] { return vue.confirmation() != nullptr; }));
        QMessageBox* boite = vue.confirmation();
        EXPECT_EQ(boite->text(), u"Déconnecter les autres appareils ?"_s);
        ASSERT_NE(bouton(boite, u"Annuler"_s), nullptr);
        EXPECT_EQ(boite->buttonRole(bouton(boite, u"Déconnecter"_s)), QMessageBox::DestructiveRole);
        bouton(boite, u"Annuler"_s)->click();
        ASSERT_TRUE(attendreQue([&] { return vue.confirmation() == nullptr; }));
        EXPECT_FALSE(vue.demandeDeconnexionAutres());
        // The list of requests was emptied at the start of the case, so a missing entry shows that
        // cancelling sent nothing.
        EXPECT_FALSE(requetes().contains(u"POST v1/account/devices/revoke-others"_s));

        QTest::mouseClick(vue.blocDeDeconnexion()->boutonAutres(), Qt::LeftButton);
        ASSERT_TRUE(attendreQue([&] { return vue.confirmation() != nullptr; }));
        bouton(vue.confirmation(), u"Déconnecter"_s)->click();
        // The line appears in the failing case as well, with the failure text in place of a count,
        // so one wait serves all the cases.
        ASSERT_TRUE(attendreQue([&] { return vue.blocDeDeconnexion()->bilan()->isVisible(); }));
        EXPECT_EQ(vue.blocDeDeconnexion()->bilan()->text(), c.attendu);
        EXPECT_EQ(vue.ligneDErreurDuCompte()->isVisible(), c.panne);
        // Only the other sessions are closed; the one in use goes on, even when the call fails.
        EXPECT_TRUE(vue.account().isSignedIn());
    }
}

// Leaving the page, whether hidden or destroyed, must stop the loading that is under way: the
// steps that follow the account's reply are not to be taken.
TEST_F(AnAccountPage, leftWhileItReadsTheAccountTakesNoReply)
{
    for (const bool detruite : {false, true}) {
        SCOPED_TRACE(detruite);
        page.reset();
        compte_.reset();
        (void)standIn->envoyer("DELETE", u"test/requests"_s);
        compte(ouvrirUneSession(nouvelleAdresse()));
        // The account's reply is held for 800 ms, so the page is left while it is still waiting
        // for it.
        programmerPanne({{u"method"_s, u"GET"_s}, {u"path"_s, u"v1/account"_s}, {u"delayMs"_s, 800}});
        AccountSettings& vue = montrer();
        EXPECT_TRUE(vue.chargeEnCours());
        if (detruite)
            page.reset();
        else
            vue.hide();
        QTest::qWait(1500);
        // The packs and the referral would be asked for after the account. Their absence, 1500 ms
        // later, shows that the late reply started nothing.
        EXPECT_FALSE(requetes().contains(u"GET v1/packs"_s)) << requetes().join(u", "_s).toStdString();
        EXPECT_FALSE(requetes().contains(u"GET v1/account/referral"_s));
        // After the destruction the reference is no longer valid, so the page's own state is read
        // only when it was hidden.
        if (!detruite) {
            EXPECT_FALSE(vue.chargeEnCours());
            EXPECT_TRUE(vue.packs().isEmpty());
        }
    }
}

TEST_F(AnAccountPage, opensOnlyTheWebPaymentPagesAndShowsWhyOthersWereNot)
{
    compte(ouvrirUneSession(nouvelleAdresse()));
    AccountSettings& vue = montrer();
    chargement();
    const QString refus = u"Le service a donné une adresse qui n'est pas une page web : elle n'a pas été ouverte."_s;
    // ouvre says whether the address is handed to the browser, navigateur whether the browser then
    // manages to open it. The last case has the first without the second: the address is recorded,
    // and a message is shown too.
    const struct {
        QString adresse;
        bool ouvre;
        bool navigateur;
        std::optional<QString> message;
    } cas[] = {
        {u"https://paiement.example.org/p/1"_s, true, true, std::nullopt},
        {u"file:///etc/passwd"_s, false, true, refus},
        {u"smb://serveur/partage"_s, false, true, refus},
        {u"https://paiement.example.org/p/2"_s, true, false, u"Le navigateur web n'a pas pu être ouvert."_s},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.adresse.toStdString());
        (void)standIn->envoyer("DELETE", u"test/failures"_s);
        // The address of the payment page comes from the service, so each case makes the checkout
        // answer with its own.
        repondre(u"POST"_s, u"v1/checkout"_s, {{u"url"_s, c.adresse}});
        ouvertes.clear();
        navigateurOuvre = c.navigateur;
        // A refresh that succeeds clears the last message: one set now tells when it has ended, so
        // that its end does not clear the checkout's message too.
        vue.account().signalerErreur(u"avant l'actualisation"_s);
        vue.actualiser();
        ASSERT_TRUE(attendreQue([&] { return !vue.account().lastError(); }));
        // A click on a pack starts the checkout. Its end is either an address handed over or a
        // message, so the wait accepts both.
        QTest::mouseClick(vue.carteDesPacks()->tuiles().at(0), Qt::LeftButton);
        ASSERT_TRUE(attendreQue([&] { return !ouvertes.isEmpty() || vue.account().lastError(); }));
        QTest::qWait(1);
        // For the two refused schemes the list must stay empty: the message alone would not prove
        // that nothing was opened.
        EXPECT_EQ(ouvertes, c.ouvre ? QList<QUrl>{QUrl(c.adresse)} : QList<QUrl>{});
        EXPECT_EQ(vue.account().lastError(), c.message);
        EXPECT_EQ(vue.ligneDErreurDuCompte()->isVisible(), c.message.has_value());
    }
}

TEST_F(AnAccountPage, laysThePacksOnAtMostFourColumnsWithTheFirstDiscount)
{
    // A pack with its reduced price in cents and the percentage: 400 cents at -25 % make 300.
    const auto avecRemise = [](const QString& id, qint64 credits, qint64 centimes, qint64 remise, qint64 pourcentage) {
        QJsonObject p = pack(id, credits, centimes);
        p.insert(u"discountedAmountCents"_s, remise);
        p.insert(u"discountPercent"_s, pourcentage);
        return p;
    };
    // One pack fills one column. Five exceed the limit of four and take a second row; of their two
    // discounts, 25 % and 10 %, the card announces the first.
    const struct {
        QJsonArray packs;
        int colonnes;
        int lignes;
        std::optional<QString> remise;
    } cas[] = {
        {{pack(u"a"_s, 10, 100)}, 1, 1, std::nullopt},
        {{pack(u"a"_s, 10, 100), pack(u"b"_s, 20, 200), pack(u"c"_s, 30, 300), avecRemise(u"d"_s, 40, 400, 300, 25),
             avecRemise(u"e"_s, 50, 500, 450, 10)},
            4, 2, u"Remise de parrainage : −25 % sur votre prochain pack, une fois."_s},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.colonnes);
        page.reset();
        compte_.reset();
        (void)trousseau.effacer(u"session-token"_s);
        (void)standIn->envoyer("DELETE", u"test/failures"_s);
        repondre(u"GET"_s, u"v1/packs"_s, offre(0, false, false, c.packs));
        compte(ouvrirUneSession(nouvelleAdresse()));
        AccountSettings& vue = montrer();
        chargement();
        CarteDesPacks* carte = vue.carteDesPacks();
        EXPECT_EQ(carte->colonnes(), c.colonnes);
        // Tiles of the same row share their y, so the number of different values is the number of
        // rows.
        QSet<int> rangees;
        for (TuileDePack* tuile : carte->tuiles())
            rangees.insert(tuile->y());
        EXPECT_EQ(rangees.size(), c.lignes);
        EXPECT_EQ(carte->remise()->isVisible(), c.remise.has_value());
        if (c.remise) {
            EXPECT_EQ(carte->texteDeLaRemise()->text(), *c.remise);
        }
        EXPECT_TRUE(carte->indisponible()->isHidden());
    }
    // Shows the page of the last case, the one with five packs.
    enregistrerInstantanes(*page, u"AccountSettings-cinq-packs"_s);
}

TEST_F(AnAccountPage, copiesAndSharesTheReferralCodeAndShowsTheSignUpOutcome)
{
    // A fixed reply, so that the code, the percentage and the number of referrals are known to the
    // checks below.
    repondre(u"GET"_s, u"v1/account/referral"_s, {{u"code"_s, u"PV-AB12"_s}, {u"percent"_s, 20}, {u"referrals"_s, 1}});
    compte(ouvrirUneSession(nouvelleAdresse()));
    AccountSettings& vue = montrer();
    chargement();
    CarteDeParrainage* carte = vue.carteDeParrainage();
    ASSERT_TRUE(carte->ligneDuCode()->isVisible());
    EXPECT_EQ(carte->code()->text(), u"PV-AB12"_s);
    EXPECT_EQ(carte->filleuls()->text(), u"Photographes parrainés : 1"_s);
    EXPECT_TRUE(carte->filleuls()->isVisible());

    // Other text goes in first, so finding the code afterwards proves that the button put it
    // there.
    QGuiApplication::clipboard()->setText(u"autre chose"_s);
    // The second click comes while the button already reads "Copié" and the clipboard has been
    // emptied: it must copy again, not just keep its label.
    for (int fois = 0; fois < 2; ++fois) {
        QTest::mouseClick(carte->boutonCopier(), Qt::LeftButton);
        QTest::qWait(1);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), u"PV-AB12"_s);
        EXPECT_EQ(carte->boutonCopier()->text(), u"Copié"_s);
        QGuiApplication::clipboard()->clear();
    }

    // "Partager…": an e-mail with the shared text, or the text copied.
    const QList<QAction*> actions = carte->menuDePartage()->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions.at(0)->text(), u"Envoyer par courriel…"_s);
    actions.at(0)->trigger();
    ASSERT_EQ(ouvertes.size(), 1);
    EXPECT_EQ(ouvertes.first().scheme(), u"mailto"_s);
    const QString texte = ReglesDuCompte::texteDePartage(u"PV-AB12"_s, 20);
    // The body is percent-encoded inside the address; decoding it fully allows a comparison with
    // the plain text.
    EXPECT_EQ(QUrlQuery(ouvertes.first()).queryItemValue(u"body"_s, QUrl::FullyDecoded), texte);
    actions.at(1)->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), texte);

    const struct {
        bool retenu;
        QString symbole;
    } issues[] = {{true, u"gift"_s}, {false, u"exclamationmark.triangle.fill"_s}};
    for (const auto& issue : issues) {
        // Opens the session again with its own token and address, changing only the referral's
        // outcome: accepted in the first round, refused in the second.
        finDe(vue.account().ouvrirSession(IssueDeConnexion{*vue.account().token(), vue.account().email(), 3,
            IssueDeConnexion::Parrainage{issue.retenu, std::nullopt, 20}}));
        QTest::qWait(1);
        ASSERT_TRUE(carte->bilan()->isVisible());
        EXPECT_EQ(carte->symboleDuBilan()->nom(), issue.symbole);
        // Green for a code that was accepted, orange for one that was not; text and symbol must
        // agree.
        const QColor attendue = issue.retenu ? CouleursDuCompte::vert(carte) : CouleursDuCompte::orange(carte);
        EXPECT_EQ(carte->texteDuBilan()->palette().color(QPalette::WindowText), attendue);
        EXPECT_EQ(carte->symboleDuBilan()->couleurCourante(), attendue);
    }
}

TEST_F(AnAccountPage, keepsWhatWasTypedWhenTheDisclosureClosesOrTheAddressChanges)
{
    AccountSettings& vue = montrer();
    chargement();
    ContenuDeConnexion* connexion = vue.contenuDeConnexion();
    // The referral field is folded away at first, and the arrow points right until it is opened.
    EXPECT_TRUE(connexion->groupeParrainage()->isHidden());
    EXPECT_EQ(connexion->divulgation()->symbole(), u"chevron.right"_s);
    QTest::mouseClick(connexion->divulgation(), Qt::LeftButton);
    QTest::qWait(1);
    QWidget* groupe = connexion->groupeParrainage();
    EXPECT_TRUE(groupe->isVisible());
    EXPECT_EQ(connexion->divulgation()->symbole(), u"chevron.down"_s);
    // It unfolds, then keeps no height limit.
    ASSERT_TRUE(attendreQue([&] { return groupe->maximumHeight() == QWIDGETSIZE_MAX; }));
    // The layout takes the lifted limit on a later turn, later still on a loaded machine.
    EXPECT_TRUE(attendreQue([&] { return groupe->height() >= groupe->minimumSizeHint().height(); }))
        << groupe->height() << " < " << groupe->minimumSizeHint().height();
    QTest::keyClicks(connexion->champParrainage(), u"PV-AMI"_s);
    // Closed while the field holds text: the field stays; emptied, it goes.
    QTest::mouseClick(connexion->divulgation(), Qt::LeftButton);
    // Folding asks the field to go, but text in it keeps it visible; clearing that text is then
    // enough to hide it, with no further click.
    QTest::qWait(1);
    EXPECT_TRUE(connexion->groupeParrainage()->isVisible());
    connexion->champParrainage()->clear();
    QTest::qWait(1);
    EXPECT_TRUE(connexion->groupeParrainage()->isHidden());
    QTest::keyClicks(connexion->champParrainage(), u"PV-AMI"_s);

    // Blanks enable the request and are sent as typed; the service refuses them.
    QTest::keyClicks(connexion->champEmail(), u"   "_s);
    QTest::qWait(1);
    // The page only looks for something typed and does not trim it; judging the address is left to
    // the service.
    EXPECT_TRUE(connexion->boutonRecevoir()->isEnabled());
    QTest::keyClick(connexion->champEmail(), Qt::Key_Return);
    ASSERT_TRUE(attendreQue([&] { return vue.ligneDErreurDeConnexion()->isVisible(); }));
    EXPECT_TRUE(connexion->etapeEmail()->isVisible());

    const QString email = nouvelleAdresse();
    connexion->champEmail()->setText(email);
    QTest::mouseClick(connexion->boutonRecevoir(), Qt::LeftButton);
    ASSERT_TRUE(attendreQue([&] { return connexion->etapeCode()->isVisible(); }));
    // The earlier error goes away once a request has succeeded.
    EXPECT_FALSE(vue.ligneDErreurDeConnexion()->isVisible());
    // The referral code is kept by the account along with the pending address, ready for the
    // sign-up that follows.
    EXPECT_EQ(vue.account().pendingParrainage(), u"PV-AMI"_s);
    QTest::keyClicks(connexion->champCode(), u"123"_s);
    // Going back makes the account forget the pending address, while the page keeps the address,
    // the three digits and the referral code as they were typed.
    QTest::mouseClick(connexion->boutonChanger(), Qt::LeftButton);
    QTest::qWait(1);
    EXPECT_TRUE(connexion->etapeEmail()->isVisible());
    EXPECT_EQ(vue.account().pendingEmail(), QString());
    EXPECT_EQ(vue.email(), email);
    EXPECT_EQ(vue.code(), u"123"_s);
    EXPECT_EQ(vue.codeParrainInscription(), u"PV-AMI"_s);
    EXPECT_EQ(connexion->champEmail()->text(), email);
}
