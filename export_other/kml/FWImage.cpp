#include "export_other/kml/FWImage.h"

TFWImage* FWImage = nullptr;

TFWImage::TFWImage(QWidget* parent) : QWidget(parent) {}

TFWImage::~TFWImage()
{
    if (FWImage == this)
        FWImage = nullptr;
}

int TFWImage::PickIcon(const QString&)
{
    return 0;
}
