// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/LigneDeDate.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/AppSettings.h"
#include "Views/Inspector/EditionsDUnePhoto.h"
#include "Views/Inspector/SuiviDeLaPhotoMontree.h"
#include "Views/Kit/Base/Palette.h"
#include "Views/Kit/Base/StylesDeTexte.h"
#include "Views/Kit/Base/VueDeSymbole.h"
#include "Views/Kit/Champs/LabeledField.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>

namespace {

// Below every real date: the picker shows "—" at this day.
const QDate sansDate(100, 1, 1);

} // namespace

LigneDeDate::LigneDeDate(EditionsDUnePhoto& editions, QWidget* parent)
    : QWidget(parent), editions(editions), photo(editions.photo()), selecteur_(new QDateEdit),
      avertissement_(new VueDeSymbole(QStringLiteral("exclamationmark.triangle.fill"), police(StyleDeTexte::body),
          [](const QWidget*) { return Palette::couleur(CouleurSysteme::orange); }))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    selecteur_->setCalendarPopup(true);
    selecteur_->setMinimumDate(sansDate);
    selecteur_->setSpecialValueText(QStringLiteral("—"));
    selecteur_->setKeyboardTracking(false);
    auto* contenu = new QWidget;
    auto* ligne = new QHBoxLayout(contenu);
    ligne->setContentsMargins(0, 0, 0, 0);
    ligne->addWidget(selecteur_, 0, Qt::AlignVCenter);
    ligne->addWidget(avertissement_, 0, Qt::AlignVCenter);
    ligne->addStretch(1);
    champ_ = new LabeledField(QString(), contenu, std::nullopt, QString());
    auto* colonne = new QHBoxLayout(this);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(champ_);

    // The calendar is made when the picker's arrow is first pressed (a click elsewhere in the
    // picker makes it too): most photos shown never open it. Typing commits when it ends, when it
    // changed the day.
    selecteur_->installEventFilter(this);
    connect(selecteur_, &QDateEdit::editingFinished, this, [this] {
        const std::optional<QDateTime> stockee = photo->dateTaken();
        if (!stockee || stockee->date() != selecteur_->date())
            choisir(selecteur_->date());
    });

    suivreLaPhotoMontree(this, editions, photo, [this] { relire(); });
}

LigneDeDate::~LigneDeDate() = default;

QCalendarWidget* LigneDeDate::calendrier()
{
    if (calendrier_ == nullptr) {
        calendrier_ = selecteur_->calendarWidget();
        // A day picked in the calendar is one choice, the stored day too (it confirms an
        // uncertain date).
        connect(calendrier_, &QCalendarWidget::clicked, this, &LigneDeDate::choisir);
        connect(calendrier_, &QCalendarWidget::activated, this, &LigneDeDate::choisir);
        accorderLeCalendrier();
    }
    return calendrier_;
}

bool LigneDeDate::eventFilter(QObject* objet, QEvent* evenement)
{
    // Showing "—", the picker takes Tab and stays where it is (it has no day, month or year to go
    // to): Tab leaves it as it leaves any field.
    if (objet == selecteur_ && evenement->type() == QEvent::KeyPress && selecteur_->date() == sansDate) {
        const auto* touche = static_cast<QKeyEvent*>(evenement);
        const bool tab = touche->key() == Qt::Key_Tab || touche->key() == Qt::Key_Backtab;
        if (tab && (touche->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0) {
            focusNextPrevChild(touche->key() == Qt::Key_Tab && (touche->modifiers() & Qt::ShiftModifier) == 0);
            return true;
        }
    }
    if (objet == selecteur_ && calendrier_ == nullptr
        && (evenement->type() == QEvent::MouseButtonPress || evenement->type() == QEvent::MouseButtonDblClick))
        (void)calendrier();
    return QWidget::eventFilter(objet, evenement);
}

void LigneDeDate::accorderLeCalendrier()
{
    if (calendrier_ == nullptr)
        return;
    const std::optional<QDateTime> date = photo->dateTaken();
    // The calendar's selection moves the picker: neither may announce it.
    const QSignalBlocker bloqueur(selecteur_);
    const QSignalBlocker bloqueurDuCalendrier(calendrier_);
    calendrier_->setLocale(selecteur_->locale());
    calendrier_->setSelectedDate(date ? date->date() : QDate::currentDate());
}

bool LigneDeDate::indicationMontree() const
{
    return champ_->indication() != nullptr && !champ_->indication()->isHidden();
}

void LigneDeDate::choisir(const QDate& jour)
{
    if (!jour.isValid() || jour == sansDate || photo != editions.photo())
        return;
    const std::optional<QDateTime> stockee = photo->dateTaken();
    // The time of day of the stored moment is kept; a photo without one gets midnight.
    QDateTime moment = stockee ? *stockee : QDateTime(jour, QTime(0, 0));
    moment.setDate(jour);
    editions.changerDate(moment);
}

void LigneDeDate::relire()
{
    const LangueInterface langue = editions.settings().langueInterface();
    const QLocale locale(Langues::nomDeLocale(langue));
    selecteur_->setLocale(locale);
    selecteur_->setDisplayFormat(locale.dateFormat(QLocale::ShortFormat).contains(QStringLiteral("yyyy"))
            ? locale.dateFormat(QLocale::ShortFormat)
            : locale.dateFormat(QLocale::ShortFormat).replace(QStringLiteral("yy"), QStringLiteral("yyyy")));
    champ_->titre()->setText(traduire(QStringLiteral("Date de prise de vue")));
    const bool incertaine = photo->dateIsUncertain();
    const std::optional<QDateTime> date = photo->dateTaken();
    accorderLeCalendrier();
    {
        const QSignalBlocker bloqueur(selecteur_);
        selecteur_->setDate(date ? date->date() : sansDate);
    }
    avertissement_->setVisible(incertaine);
    avertissement_->setToolTip(traduire(QStringLiteral("Date déduite du fichier, pas de l'appareil")));
    if (QLabel* indication = champ_->indication()) {
        indication->setText(traduire(QStringLiteral("Aucune date EXIF : date du fichier, à vérifier.")));
        indication->setVisible(incertaine);
    }
}
