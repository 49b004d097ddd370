namespace OrlenEngine.Advertisements
{
    // The callback of the advertisement bridge's events that carry no arguments.
    public delegate void OrlenAdsDelegate();
}
