#include "Classes/InterfaceOrientation.h"

#include <cmath>
#include <cstdio>
#include "Platform/Shell/DeviceInformation.h"

plat::AffineTransform RotationTransformForOrientation(int orientation)
{
    switch (orientation)
    {
        case 2: return plat::AffineTransform::Rotation(M_PI);
        case 3: return plat::AffineTransform::Rotation(M_PI_2);
        case 4: return plat::AffineTransform::Rotation(-M_PI_2);
        default: return plat::AffineTransform::Identity();
    }
}

plat::AffineTransform RotationBetweenOrientations(int from, int to)
{
    return RotationTransformForOrientation(from).Invert().Concat(RotationTransformForOrientation(to));
}

int ToInterfaceOrientation(int orientation)
{
    return orientation >= 0 && orientation <= 4 ? orientation : 1;
}

int ToEngineOrientation(int orientation)
{
    return orientation >= 0 && orientation <= 4 ? orientation : 1;
}

int OrientationAfterTransform(int orientation, const plat::AffineTransform& transform)
{
    const long degrees = std::lround(std::atan2(transform.b, transform.a) * 57.29577951308232);
    if (degrees == 0)
        return orientation;
    if (orientation < 1 || orientation > 4)
    {
        std::printf("rotation unhandled: %d\n", int(degrees));
        return orientation;
    }
    static const int kQuarterTurn[4] = {3, 4, 2, 1};
    static const int kQuarterTurnBack[4] = {4, 3, 1, 2};
    static const int kHalfTurn[4] = {2, 1, 4, 3};
    switch (degrees)
    {
        case 90: return kQuarterTurn[orientation - 1];
        case -90: return kQuarterTurnBack[orientation - 1];
        case 180:
        case -180: return kHalfTurn[orientation - 1];
        default:
            std::fprintf(stderr, "Assertion failed: rotDeg == 0 || rotDeg == 90 || rotDeg == -90 || rotDeg == 180 || rotDeg == -180\n");
            return orientation;
    }
}

void ApplyOrientationToView(plat::ViewController& controller, plat::View& view, int orientation)
{
    const int current = ToEngineOrientation(controller.GetInterfaceOrientation());
    const plat::AffineTransform turn = plat::IsSystemVersionAtLeast("8.0") ? RotationBetweenOrientations(current, orientation)
                                                                           : RotationTransformForOrientation(orientation);
    const plat::AffineTransform change = view.GetTransform().Invert().Concat(turn);
    const plat::View::Frame bounds = view.GetBounds();
    const double width = bounds.width, height = bounds.height;
    view.SetTransform(turn);
    view.SetBounds(plat::View::Frame{0, 0, float(std::fabs(width * change.a + height * change.c)),
                                     float(std::fabs(width * change.b + height * change.d))});
}
