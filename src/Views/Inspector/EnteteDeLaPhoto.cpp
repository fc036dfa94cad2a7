// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/EnteteDeLaPhoto.h"

#include "Library/Photos/PhotosAvecIdentifiants.h"
#include "Models/Formats/Formats.h"
#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Models/Texte/NomDeFichierAffiche.h"
#include "Models/Vocabulaires/PhotoOrientation.h"
#include "Models/Vocabulaires/PhotoStatus.h"
#include "Views/Browsing/PhotoThumbnailWidget.h"
#include "Views/Kit/Base/Apparence.h"
#include "Views/Kit/Base/Libelles.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Champs/StyleDeChamp.h"
#include "Views/Kit/Indicateurs/StatusBadge.h"
#include "platform/Observation/SuiviContinu.h"
#include "platform/Threads/Horloge.h"
#include "platform/Threads/SurUnFil.h"

#include <QApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <QCoro/QCoroFuture>

#include <chrono>
#include <cmath>
#include <utility>

// ---- ApercuDeLEntete

struct ApercuDeLEntete::Attente {
    // The single click waiting to be confirmed: armed by a left press, disarmed by a double click
    // or a change of photo.
    Alarme alarme;
};

ApercuDeLEntete::ApercuDeLEntete(Horloge& horloge, QWidget* parent)
    : QWidget(parent), horloge(horloge),
      image(new PhotoThumbnailWidget(nullptr, PhotoThumbnailWidget::pixelsDeLEntete, horloge, this)),
      attente(std::make_unique<Attente>())
{
    QSizePolicy politique(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Makes the layout ask heightForWidth, so the preview's height follows the shape of the photo.
    politique.setHeightForWidth(true);
    setSizePolicy(politique);
    // Clicks reach the preview, not the image inside.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    setToolTip(traduire(QStringLiteral(
        "Double-cliquer pour voir la photo en grand, cliquer pour l'afficher dans le gestionnaire de fichiers")));
}

ApercuDeLEntete::~ApercuDeLEntete() = default;

void ApercuDeLEntete::setPhoto(std::shared_ptr<Photo> nouvelle)
{
    photo = std::move(nouvelle);
    // A click still waiting was meant for the previous photo; left armed, it would act on the new
    // one.
    attente->alarme.desarmer();
    static_cast<PhotoThumbnailWidget*>(image)->setPhoto(photo);
    updateGeometry();
    // Called directly because no resize event comes when the new photo leaves the widget at the
    // same size.
    placer();
}

int ApercuDeLEntete::heightForWidth(int largeur) const
{
    // A width of 300 at ratio 1.5 gives a height of 200, before the cap at hauteurMaximale.
    // Without a photo 1.5 is assumed, and a ratio of zero or less gives a square.
    const double rapport = photo ? photo->aspectRatio() : 1.5;
    const double hauteur = rapport > 0 ? largeur / rapport : largeur;
    return static_cast<int>(std::min<double>(std::round(hauteur), EnteteDeLaPhoto::hauteurMaximale));
}

QSize ApercuDeLEntete::sizeHint() const
{
    return {260, heightForWidth(260)};
}

QRect ApercuDeLEntete::cadre() const
{
    // The largest centred rectangle of the photo's shape. At ratio 1.5, a 300 by 100 widget gives
    // 150 by 100 at x 75; a 120 by 100 one is limited by its width and gives 120 by 80 at y 10.
    const double rapport = photo && photo->aspectRatio() > 0 ? photo->aspectRatio() : 1.5;
    const int h = height();
    const int l = std::min(width(), static_cast<int>(std::round(h * rapport)));
    const int hauteur = std::min(h, static_cast<int>(std::round(l / rapport)));
    return {(width() - l) / 2, (h - hauteur) / 2, l, hauteur};
}

void ApercuDeLEntete::placer()
{
    const QRect c = cadre();
    image->setGeometry(c);
    // The mask is in the image's own coordinates, hence the origin at 0, 0, and is rebuilt
    // whenever the frame changes size.
    QPainterPath forme;
    forme.addRoundedRect(QRectF(0, 0, c.width(), c.height()), EnteteDeLaPhoto::rayon, EnteteDeLaPhoto::rayon);
    image->setMask(QRegion(forme.toFillPolygon().toPolygon()));
}

void ApercuDeLEntete::resizeEvent(QResizeEvent* evenement)
{
    placer();
    QWidget::resizeEvent(evenement);
}

void ApercuDeLEntete::paintEvent(QPaintEvent*)
{
    // The border is drawn around the image, on the same rounded shape.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Palette::couleur(CouleurDePalette::bordure, this), 0.5));
    p.setBrush(Qt::NoBrush);
    // Inset by half the pen's width, 0.25 for 0.5, so that the whole stroke stays inside the
    // frame.
    p.drawRoundedRect(
        QRectF(cadre()).adjusted(0.25, 0.25, -0.25, -0.25), EnteteDeLaPhoto::rayon, EnteteDeLaPhoto::rayon);
}

void ApercuDeLEntete::mousePressEvent(QMouseEvent* evenement)
{
    // A left press only arms the alarm; `clic` runs once the double-click interval has passed
    // without a second press.
    if (evenement->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(evenement);
    // A second press within the interval becomes a double click (mouseDoubleClickEvent).
    attente->alarme = horloge.programmer(std::chrono::milliseconds(QApplication::doubleClickInterval()), [this] {
        if (clic)
            clic();
    });
}

void ApercuDeLEntete::mouseDoubleClickEvent(QMouseEvent* evenement)
{
    if (evenement->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(evenement);
    // Cancels the click armed by the first press, so a double click runs only its own action.
    attente->alarme.desarmer();
    if (doubleClic)
        doubleClic();
}

// ---- EnteteDeLaPhoto

QString EnteteDeLaPhoto::surDeuxLignes(const QString& nom, const QFontMetrics& mesures, int largeur)
{
    if (mesures.horizontalAdvance(nom) <= largeur)
        return nom;
    // Shortened in the middle to what two lines hold, then broken where the first line is full
    // (a file name seldom has a space to break at).
    const QString court = mesures.elidedText(nom, Qt::ElideMiddle, 2 * largeur - mesures.averageCharWidth());
    // Starts at 1 so the first line takes at least one character however narrow the width. With
    // 10-wide characters and a width of 100, the loop stops at 10, since 11 would need 110.
    qsizetype coupure = 1;
    while (coupure < court.size() && mesures.horizontalAdvance(court.left(coupure + 1)) <= largeur)
        ++coupure;
    // The remainder can still be too wide, because the first line rarely fills its width exactly,
    // so it is shortened once more.
    const QString suite = mesures.elidedText(court.mid(coupure), Qt::ElideMiddle, largeur);
    return suite.isEmpty() ? court.left(coupure) : court.left(coupure) + QLatin1Char('\n') + suite;
}

QString EnteteDeLaPhoto::libelleDOrientation(const QString& orientationRaw)
{
    // A stored orientation that matches no known value is shown as paysage.
    return libelle(depuisRawValue<PhotoOrientation>(orientationRaw).value_or(PhotoOrientation::paysage));
}

QString EnteteDeLaPhoto::ligneDesFaits(const Photo& photo, std::optional<int> dpi, LangueInterface langue)
{
    QString orientation = libelleDOrientation(photo.orientationRaw());
    // German nouns keep their capital inside a line; the other languages take lower case here.
    if (langue != LangueInterface::allemand)
        orientation = orientation.toLower();
    const std::optional<qint64> resolution = dpi ? std::optional<qint64>(*dpi) : std::nullopt;
    return QStringList{photo.dimensionsText(resolution), orientation, tailleEnOctets(photo.fileSize())}.join(
        QStringLiteral(" · "));
}

EnteteDeLaPhoto::EnteteDeLaPhoto(
    EnvironnementDeLInspecteur environnement, std::shared_ptr<Photo> laPhoto, QWidget* parent)
    : QWidget(parent), env(avecLesDefauts(std::move(environnement))), apercu_(new ApercuDeLEntete(env.horloge)),
      nom_(nouveauLibelle(QString(), StyleDeTexte::headline)), ligneDuChamp(new QWidget), champDuNom_(new QLineEdit),
      extension_(nouveauLibelle(QString(), StyleDeTexte::headline)),
      faits_(nouveauLibelle(QString(), StyleDeTexte::caption)), badge_(new StatusBadge(PhotoStatus::aTraiter, false))
{
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(espacement);
    colonne->addWidget(apercu_);

    nom_->setToolTip(traduire(QStringLiteral("Double-cliquer pour renommer")));
    nom_->setTextFormat(Qt::PlainText);
    // An explicit minimum lets the label shrink below the width of its text, so a long name does
    // not hold the inspector wide.
    nom_->setMinimumWidth(1);
    nom_->installEventFilter(this);
    champDuNom_->setFont(police(StyleDeTexte::headline));
    StyleDeChamp::appliquer(champDuNom_, 6);
    champDuNom_->installEventFilter(this);
    connect(champDuNom_, &QLineEdit::returnPressed, this, &EnteteDeLaPhoto::validerLeNom);
    // While a rename is open, nomSaisi_ follows the field and is what validerLeNom commits. When
    // it is unset, changes of text are ignored.
    connect(champDuNom_, &QLineEdit::textChanged, this, [this](const QString& texte) {
        if (nomSaisi_)
            nomSaisi_ = texte;
    });
    auto* ligneDuNom = new QHBoxLayout(ligneDuChamp);
    ligneDuNom->setContentsMargins(0, 0, 0, 0);
    ligneDuNom->setSpacing(2);
    ligneDuNom->addWidget(champDuNom_, 1, Qt::AlignVCenter);
    ligneDuNom->addWidget(extension_, 0, Qt::AlignVCenter);
    ligneDuChamp->hide();

    // In a narrow inspector the facts go on as many lines as they need.
    faits_->setWordWrap(true);
    auto* textes = new QVBoxLayout;
    textes->setSpacing(2);
    textes->addWidget(nom_);
    textes->addWidget(ligneDuChamp);
    textes->addWidget(faits_);
    auto* ligne = new QHBoxLayout;
    ligne->setSpacing(8);
    ligne->addLayout(textes, 1);
    ligne->addWidget(badge_, 0, Qt::AlignVCenter);
    colonne->addLayout(ligne);

    // The photo is looked up at click time, so these callbacks serve every photo shown later.
    apercu_->clic = [this] {
        if (photo)
            env.afficherDansLeFinder({photo->filePath()});
    };
    apercu_->doubleClic = [this] {
        if (photo)
            env.ouvrirApercu(photo);
    };
    suivreLApparence(this, [this] {
        colorerLeTexte(faits_, Palette::texteSecondaire(palette()));
        colorerLeTexte(extension_, Palette::texteSecondaire(palette()));
    });
    // Comes last because montrer fills the widgets created above.
    montrer(std::move(laPhoto));
}

EnteteDeLaPhoto::~EnteteDeLaPhoto()
{
    // The children outlive this part of the object: their events no longer come here.
    nom_->removeEventFilter(this);
    champDuNom_->removeEventFilter(this);
}

void EnteteDeLaPhoto::montrer(std::shared_ptr<Photo> nouvelle)
{
    if (nouvelle == photo)
        return;
    // Commits a name still being typed while `photo` is the one it belongs to, before the switch.
    validerLeNom();
    photo = std::move(nouvelle);
    apercu_->setPhoto(photo);
    lecture.reset();
    // Forgetting the path read makes the next relire start a resolution reading for the new photo.
    cheminLu.reset();
    dpi_.reset();
    delete suivi;
    suivi = nullptr;
    if (photo)
        suivi = suivreEnContinu(this, [this] { relire(); });
}

// Runs through the tracker, which exists only while there is a photo. The interface language is
// read without using its value, so that a change of language is observed and rewrites the texts.
void EnteteDeLaPhoto::relire()
{
    (void)env.settings.langueInterface();
    badge_->setStatus(depuisRawValue<PhotoStatus>(photo->statusRaw()).value_or(PhotoStatus::aTraiter));
    ecrireLeNom();
    faits_->setText(ligneDesFaits(*photo, dpi_, langueCourante()));
    apercu_->updateGeometry();
    // Other changes to the photo, such as its status, do not read the file again; only a path
    // different from the last one does.
    if (cheminLu != photo->filePath())
        lireLaResolution();
}

void EnteteDeLaPhoto::ecrireLeNom()
{
    const QString nom = photo ? nomDeFichierAffiche(photo->fileName()) : QString();
    // The floor of 40 gives the line breaking a usable width when the label is still very narrow.
    nom_->setText(surDeuxLignes(nom, nom_->fontMetrics(), std::max(nom_->width(), 40)));
}

void EnteteDeLaPhoto::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    // The line break in the name depends on the label's width, so it is worked out again at each
    // resize.
    if (photo)
        ecrireLeNom();
}

void EnteteDeLaPhoto::lireLaResolution()
{
    if (!photo)
        return;
    const QString chemin = photo->filePath();
    // Noted before the reading ends, so a relire in the meantime does not start a second one for
    // the same path.
    cheminLu = chemin;
    const bool avait = dpi_.has_value();
    dpi_.reset();
    // The old resolution no longer belongs to this path. It is withdrawn at once, and announced
    // only if there was one.
    if (avait) {
        faits_->setText(ligneDesFaits(*photo, dpi_, langueCourante()));
        Q_EMIT dpiChange();
    }
    // Copied so that the work on the other thread uses its own function and path, not this widget.
    auto lire = env.lireDpi;
    // The previous reading, if any, is cancelled: its result is never applied.
    lecture.emplace([this, chemin, lire](std::stop_token jeton) -> QCoro::Task<void> {
        QFuture<std::optional<int>> futur = surUnFil([chemin, lire] { return lire(chemin); }, jeton);
        const std::optional<int> resultat = co_await futur;
        // The photo or its path may have changed while the reading was awaited; its result then no
        // longer applies.
        if (jeton.stop_requested() || !photo || photo->filePath() != chemin)
            co_return;
        dpi_ = resultat;
        faits_->setText(ligneDesFaits(*photo, dpi_, langueCourante()));
        Q_EMIT dpiChange();
    });
}

void EnteteDeLaPhoto::setRenommageSuspendu(bool suspendu)
{
    if (renommageSuspendu_ == suspendu)
        return;
    renommageSuspendu_ = suspendu;
    // Suspending drops the typed name instead of committing it. This comes before the field is
    // disabled, because losing the focus with nomSaisi_ still set would reach validerLeNom.
    if (suspendu && nomSaisi_)
        abandonnerLeNom();
    champDuNom_->setEnabled(!suspendu);
}

void EnteteDeLaPhoto::commencerRenommage(int clics)
{
    if (clics < 2 || !photo || renommageSuspendu_)
        return;
    // The identifier ties the typed name to this photo, whichever one is shown when it is
    // committed.
    nomPour = photo->identifier();
    const QFileInfo fichier(photo->filePath());
    nomSaisi_ = fichier.completeBaseName();
    const QString suffixe = fichier.suffix();
    // completeBaseName keeps every dot but the last: "a.b.CR2" edits "a.b" beside ".CR2".
    extension_->setText(suffixe.isEmpty() ? QString() : QStringLiteral(".") + suffixe);
    extension_->setVisible(!suffixe.isEmpty());
    champDuNom_->setText(*nomSaisi_);
    nom_->hide();
    ligneDuChamp->show();
    champDuNom_->setFocus(Qt::OtherFocusReason);
    champDuNom_->selectAll();
}

void EnteteDeLaPhoto::fermerLeChamp()
{
    // Cleared before hiding: a focused field loses the focus when hidden, and eventFilter would
    // commit the name again if nomSaisi_ were still set.
    nomSaisi_.reset();
    nomPour.reset();
    // Must be read before the field is hidden. The header then takes the focus itself, so that it
    // does not move on to some other widget.
    const bool avaitLeFocus = champDuNom_->hasFocus();
    ligneDuChamp->hide();
    nom_->show();
    if (avaitLeFocus)
        setFocus(Qt::OtherFocusReason);
}

void EnteteDeLaPhoto::abandonnerLeNom()
{
    fermerLeChamp();
}

void EnteteDeLaPhoto::validerLeNom()
{
    if (!nomSaisi_)
        return;
    if (renommageSuspendu_) {
        fermerLeChamp();
        return;
    }
    // The text and its target are copied first, because fermerLeChamp clears both.
    const QString saisi = *nomSaisi_;
    const QUuid cible = nomPour.value_or(photo ? photo->identifier() : QUuid());
    fermerLeChamp();
    std::shared_ptr<Photo> aRenommer;
    if (photo && photo->identifier() == cible) {
        aRenommer = photo;
    } else {
        // When the name was typed for a photo other than the one shown, that photo is fetched by
        // identifier; if it is not found, nothing is renamed.
        const auto trouvees = photosAvecIdentifiants({cible}, env.contexte);
        if (trouvees && !trouvees->isEmpty())
            aRenommer = trouvees->front();
    }
    if (aRenommer)
        env.renommerPhoto(aRenommer, saisi.trimmed());
}

bool EnteteDeLaPhoto::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == nom_ && evenement->type() == QEvent::MouseButtonDblClick) {
        commencerRenommage(2);
        return true;
    }
    if (objet == champDuNom_) {
        if (evenement->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evenement)->key() == Qt::Key_Escape) {
            abandonnerLeNom();
            // Escape is consumed here, so it only closes the field and does not reach the line
            // edit.
            return true;
        }
        // Leaving the field commits the name. The test on nomSaisi_ ignores the focus loss caused
        // by closing the field itself.
        if (evenement->type() == QEvent::FocusOut && nomSaisi_) {
            // Another window made active, or a context menu, keeps the field open.
            const Qt::FocusReason raison = static_cast<QFocusEvent*>(evenement)->reason();
            if (raison != Qt::ActiveWindowFocusReason && raison != Qt::PopupFocusReason)
                validerLeNom();
        }
    }
    return QWidget::eventFilter(objet, evenement);
}
