#pragma once

class AssetBundle;
class WebStream;

// A bundle's life from a finished web stream to its unload, on the main thread.
//
// Loading makes every contained file reachable under "archive:/" (the folder the first file's name
// gives, GetArchiveFolderForFile): a serialised file as a stream of the persistent manager, loaded
// explicitly, a plain file as a redirect of the archive file system to where the stream wrote it.
// The bundle object of the first serialised file that holds one is resolved, registered under its
// name and given a reference to the stream (its files live as long as it) and, when the stream wrote
// into the download cache, the cache entry's lock. Null, after logging why, for a stream that has not
// finished, has failed or holds no bundle object, or whose files are loaded already under those
// names; nothing of the attempt is kept.
AssetBundle* LoadAssetBundleFromStream(WebStream& stream);

// Gives back everything the bundle's load took, the bundle object last: its registrations, the
// persistent manager's streams of its serialised files (closed, with their lists of destroyed
// objects), the redirects of its plain files, then the stream reference and the cache lock. With
// unloadAllLoadedObjects every live object read from its files is destroyed first; otherwise those
// objects stay, cut off from their files. A bundle that was not loaded this way is destroyed.
void UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects);
